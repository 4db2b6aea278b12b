/*
 * Copies the shell's split of this process's command line into owned strings, then frees the
 * shell's array through ArgvFree.
 */
#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

namespace {

struct ArgvFree {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

}  // namespace

std::vector<std::wstring> CommandLineArguments() {
    int count = 0;
    std::unique_ptr<LPWSTR, ArgvFree> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    // A failed split leaves argv null, and the result is an empty vector.
    for (int i = 0; argv && i < count; ++i) arguments.emplace_back(argv.get()[i]);
    return arguments;
}

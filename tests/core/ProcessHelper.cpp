// A child program for the process runner's tests.
//   ProcessHelper sleep <ms>           waits, then ends
//   ProcessHelper record <file>        writes its command line (UTF-16) to the file
//   ProcessHelper hold <file>          writes its process id to the file, then waits a minute
//   ProcessHelper parent <file>        runs "hold <file>" through the runner and waits for it
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "RunSoftwareUtil.h"

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 1;
    const std::wstring mode = argv[1];
    const std::wstring argument = argv[2];
    if (mode == L"sleep") {
        Sleep(static_cast<DWORD>(std::wcstoul(argument.c_str(), nullptr, 10)));
        return 0;
    }
    if (mode == L"record") {
        std::ofstream out(argument.c_str(), std::ios::binary);
        const wchar_t* line = GetCommandLineW();
        out.write(reinterpret_cast<const char*>(line), lstrlenW(line) * sizeof(wchar_t));
        return 0;
    }
    if (mode == L"hold") {
        std::ofstream(argument.c_str()) << GetCurrentProcessId();
        Sleep(60000);
        return 0;
    }
    if (mode == L"parent") {
        return CRunSoftwareUtil::GetInstance()->Run(OwnPath(), L"hold \"" + argument + L"\"");
    }
    return 1;
}

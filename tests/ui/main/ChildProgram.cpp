/*
 * Starts programs in the program folder as child processes and finds the main window they open.
 * Start keeps only the process handle, Wait records the exit code once the process ends, and
 * WaitForMainWindow polls by the window's class and title.
 */
#include "ChildProgram.h"

#include "ProgramFolder.h"
#include "WindowCatalogue.h"

namespace childtest {

bool Child::Wait(DWORD ms) {
    if (WaitForSingleObject(process.get(), ms) != WAIT_OBJECT_0) return false;
    // The exit code is read only after the process has signalled, so it stays STILL_ACTIVE until a
    // Wait succeeds.
    GetExitCodeProcess(process.get(), &exitCode);
    return true;
}

Child Start(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + GetProgramFolder() + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    Child child;
    // CreateProcessW needs a writable command line, so it is given the string's buffer rather than
    // a const pointer.
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, GetProgramFolder().c_str(),
                       &startup, &info)) {
        child.process.reset(info.hProcess);
        UniqueHandle thread(info.hThread);
    }
    return child;
}

HWND WaitForMainWindow(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (HWND window = FindWindowW(kMainClassName, kMainWindow.title)) return window;
        // The deadline is checked after a search, so even a wait of 0 ms looks once.
        if (GetTickCount64() > end) return nullptr;
        Sleep(50);
    }
}

}  // namespace childtest

#pragma once
// Programs of the build folder started by a test as child processes, and the main window they
// open.
#include <windows.h>

#include <string>

#include "UniqueHandle.h"

namespace childtest {

struct Child {
    UniqueHandle process;
    DWORD exitCode = STILL_ACTIVE;

    // Waits for the end; false when it did not end in time.
    bool Wait(DWORD ms);
};

// program: a file name in the program's folder, which is also the child's current folder.
Child Start(const std::wstring& program, const std::wstring& arguments);
// The main window of the program (by its class and title); null when none showed in time.
HWND WaitForMainWindow(DWORD ms);

}  // namespace childtest

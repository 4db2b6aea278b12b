#pragma once
// Shared steps of the update tests: the test publisher's root, the installers beside the
// test program, and hooks that record how the update road would end the program.
#include <windows.h>

#include <string>
#include <vector>

#include "InstallerStart.h"

namespace updatetest {

// Adds the root that signed update_installer_signed.exe to the prefix's trusted roots.
bool TrustTestRoot();
// The bytes of a file beside the test program.
std::string ProgramFileBytes(const wchar_t* name);
// Pumps messages until the file exists or ms have passed.
bool WaitForFile(const std::wstring& path, int ms);

// While alive, the update road records its ending instead of ending the program.
class RecordedEnding {
public:
    RecordedEnding();
    ~RecordedEnding();
    static std::vector<HWND> ends;  // the main window of each ending
    static std::vector<std::string> pages;

private:
    InstallerStartHooks saved;
};

}  // namespace updatetest

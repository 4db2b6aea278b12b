#pragma once
#include <string>

// The full path of the running program's executable.
std::wstring GetProgramPath();
// The folder of the running program's executable, with its trailing backslash.
std::wstring GetProgramFolder();

#pragma once
#include <string>

// The folder of the running program's executable, with its trailing backslash.
std::wstring GetProgramFolder();

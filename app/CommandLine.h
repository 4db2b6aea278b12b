#pragma once
// The process's own command line split into arguments by the Windows rules; argument 0 is the
// program.
#include <string>
#include <vector>

std::vector<std::wstring> CommandLineArguments();

#pragma once
// The history file "historyData" beside the program: one output path per line, oldest first.
#include <string>
#include <vector>

std::wstring HistoryFilePath();
// The paths of the file, empty lines left out; false when there is no readable file.
bool ReadHistoryFile(const std::wstring& file, std::vector<std::wstring>& paths);
// Replaces the whole file; false when it cannot be written, and then the old file stays.
bool WriteHistoryFile(const std::wstring& file, const std::vector<std::wstring>& paths);

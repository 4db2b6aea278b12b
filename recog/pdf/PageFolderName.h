#pragma once
// The name of a PDF input's page folder inside the run's temporary folder.
#include <string>
#include <vector>

// The input's file name without its last extension ("scan.2024.pdf" gives "scan.2024"), when
// that is a plain, safe folder name that code page 936 can carry; otherwise "pdf". A name already
// in takenNames (compared as Windows compares names) gets "_2", "_3", ... appended.
std::wstring MakePageFolderName(const std::wstring& inputPath, const std::vector<std::wstring>& takenNames);

#pragma once
// Files and folders shared by the windows and the recognition job. None of these shows a
// message; they report by their result.
#include <string>

// True when the name ends in ".pdf" (any case) and the file begins with "%PDF".
bool CheckPdfFile(const std::wstring& path);
// The user's temporary folder with its trailing backslash; "" when the platform gives none.
std::wstring GetTempFolder();
// True when another program holds the file open and lets nobody write it, as a word processor
// does with the document it shows.
bool IsHeldOpen(const std::wstring& path);
// Creates the folder and its missing parents; true when it exists afterwards (a file of that
// name counts too).
bool MakeDirs(const wchar_t* path);
// Deletes a folder with everything in it. Links inside (and the path itself, when it is one)
// are removed, never followed. False only when the folder cannot be listed; single deletions
// that fail are not reported.
bool DeleteDirTree(const wchar_t* path);

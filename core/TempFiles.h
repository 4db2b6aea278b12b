#pragma once
// The program's own files and folders in the user's temporary folder. Every name begins with
// kTempNamePrefix and the id of the process that made it, so that a later start can find
// exactly what an earlier process left behind, and nothing of an instance that still runs (in
// another session that shares the folder).
#include <windows.h>

#include <string>

extern const wchar_t kTempNamePrefix[];  // "~droXOCR"

// "~droXOCR<process id>-<counter><extension>": a name that no other call of this process gives,
// for a file that another part (a download) writes into the temporary folder.
std::wstring NewTempFileName(const wchar_t* extension);
// "<temporary folder>~droXOCR<process id>-<tail>": a file or folder of this process whose name
// the caller keeps apart from NewTempFileName's (a run's page folder).
std::wstring OwnTempPath(const std::wstring& tail);
// Makes a new empty file under a NewTempFileName name in the temporary folder and gives its full
// path. The file is made exclusively, so it is never one that existed before (a user's picture
// is never overwritten). "" when none could be made.
std::wstring CreateTempFile(const wchar_t* extension);
// Deletes every file and folder of the temporary folder whose name begins with the prefix,
// except those of other processes that still run.
void DeleteTempFiles();
// Deletes the files whose names NewTempFileName gave in the process processId.
void DeleteTempFilesOf(DWORD processId);

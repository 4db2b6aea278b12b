#pragma once
// The program's own files and folders in the user's temporary folder. Every name begins with
// kTempNamePrefix, the id of the process that made it and the time it was made, so that a
// later start can find exactly what an earlier process left behind, and nothing of an instance
// that still runs (in another session that shares the folder); a process that took an ended
// one's id over is not the owner of its names.
#include <windows.h>

#include <string>

extern const wchar_t kTempNamePrefix[];  // "~droXOCR"

// "~droXOCR<process id>-<seconds>-<counter><extension>": a name that no other call of this
// process gives, for a file that another part (a download) writes into the temporary folder.
// The seconds are those since 1970, low 32 bits as a signed number.
std::wstring NewTempFileName(const wchar_t* extension);
// "<temporary folder>~droXOCR<process id>-<seconds>": a folder of this process (a run's page
// folder); two calls within one second give the same path.
std::wstring NewStampedTempPath();
// Makes a new empty file under a NewTempFileName name in the temporary folder and gives its full
// path. The file is made exclusively, so it is never one that existed before (a user's picture
// is never overwritten). "" when none could be made.
std::wstring CreateTempFile(const wchar_t* extension);
// Deletes every file and folder of the temporary folder whose name begins with the prefix,
// except those of other processes that still run and were made no earlier than the name.
void DeleteTempFiles();
// Deletes the files whose names NewTempFileName gave in the process processId.
void DeleteTempFilesOf(DWORD processId);

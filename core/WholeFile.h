#pragma once
// Files that are written whole or not at all. The new content goes into a file beside the
// target, every write checked and flushed, and that file then replaces the target in one step.
// When anything fails, the target keeps its old content and the new file is removed, so an
// interrupted or failed save never leaves a cut or empty file behind.
#include <windows.h>

#include <functional>
#include <string>

bool WriteWholeFile(const std::wstring& target, const std::string& bytes);
// As above; edit then changes the new file (given its path) before it replaces the target.
bool WriteWholeFile(const std::wstring& target, const std::string& bytes,
                    const std::function<bool(const std::wstring& file)>& edit);

// The platform write that the saves use; tests put a failing one in to act as a full disk.
using WriteFileCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
WriteFileCall& WholeFileWriter();

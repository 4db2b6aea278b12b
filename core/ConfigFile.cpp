#include "ConfigFile.h"

#include <windows.h>

#include "FileHandle.h"
#include "ProgramFolder.h"
#include "WholeFile.h"

namespace {

constexpr wchar_t kSection[] = L"config";

bool ReadSwitch(const wchar_t* key) { return ReadConfigInt(key, 1) != 0; }

// The file's bytes; none when there is no file yet. False when a file is there but cannot be
// read, so that a save does not replace settings it could not see.
bool ReadCurrent(const std::wstring& path, std::string& bytes) {
    FileHandle file = OpenFile(path, L"rb");
    if (!file) {
        return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    bytes = ReadToEnd(file.get());
    return !std::ferror(file.get());
}

bool WriteSwitch(const wchar_t* key, bool on) { return WriteConfigString(key, on ? L"1" : L"0"); }

}  // namespace

std::wstring ConfigIniPath() { return GetProgramFolder() + L"config.ini"; }

int ReadConfigInt(const wchar_t* key, int fallback) {
    return static_cast<int>(GetPrivateProfileIntW(kSection, key, fallback, ConfigIniPath().c_str()));
}

std::wstring ReadConfigString(const wchar_t* key) {
    wchar_t buffer[MAX_PATH] = {};
    GetPrivateProfileStringW(kSection, key, L"", buffer, MAX_PATH, ConfigIniPath().c_str());
    return buffer;
}

bool WriteConfigString(const wchar_t* key, const std::wstring& value) {
    // The platform's profile call changes a copy of the file, which then replaces the file
    // whole: an interrupted write never cuts the settings short.
    const std::wstring path = ConfigIniPath();
    std::string bytes;
    if (!ReadCurrent(path, bytes)) return false;
    return WriteWholeFile(path, bytes, [key, &value](const std::wstring& copy) {
        return WritePrivateProfileStringW(kSection, key, value.c_str(), copy.c_str()) != FALSE;
    });
}

bool GetCopyToClipbrDTip() { return ReadSwitch(L"CopyToClipbrDTip"); }
bool SetCopyToClipbrDTip(bool show) { return WriteSwitch(L"CopyToClipbrDTip", show); }
bool GetDeleteAllhistoryTip() { return ReadSwitch(L"DeleteAllhistoryTip"); }
bool SetDeleteAllhistoryTip(bool show) { return WriteSwitch(L"DeleteAllhistoryTip", show); }
bool GetDeletehistoryItenTip() { return ReadSwitch(L"DeletehistoryItenTip"); }
bool SetDeletehistoryItenTip(bool show) { return WriteSwitch(L"DeletehistoryItenTip", show); }

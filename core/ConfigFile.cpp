#include "ConfigFile.h"

#include <windows.h>

#include "ProgramFolder.h"

namespace {

constexpr wchar_t kSection[] = L"config";

bool ReadSwitch(const wchar_t* key) { return ReadConfigInt(key, 1) != 0; }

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
    return WritePrivateProfileStringW(kSection, key, value.c_str(), ConfigIniPath().c_str()) != FALSE;
}

bool GetCopyToClipbrDTip() { return ReadSwitch(L"CopyToClipbrDTip"); }
bool SetCopyToClipbrDTip(bool show) { return WriteSwitch(L"CopyToClipbrDTip", show); }
bool GetDeleteAllhistoryTip() { return ReadSwitch(L"DeleteAllhistoryTip"); }
bool SetDeleteAllhistoryTip(bool show) { return WriteSwitch(L"DeleteAllhistoryTip", show); }
bool GetDeletehistoryItenTip() { return ReadSwitch(L"DeletehistoryItenTip"); }
bool SetDeletehistoryItenTip(bool show) { return WriteSwitch(L"DeletehistoryItenTip", show); }

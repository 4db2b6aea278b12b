/*
 * Reads the launcher's environment variables and widens the ASCII ones byte by byte.
 * ForeignTempFolder points TMP and TEMP at a folder under WorkDir for its lifetime and puts the
 * earlier values back when destroyed.
 */
#include "TestEnv.h"

#include <windows.h>

#include <cstdlib>

namespace testenv {

std::string Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Maps each byte to the wide character of the same value, as for ASCII text.
static std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring WorkDir() { return Widen(Get("KORVELL_TEST_WORK")); }

std::wstring ArtifactsDir() { return Widen(Get("KORVELL_TEST_ARTIFACTS")); }

namespace {

std::wstring Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
    // Zero for an unset variable and a length above MAX_PATH for a value too long for the buffer
    // both give an empty string.
    return length > 0 && length <= MAX_PATH ? std::wstring(value, length) : std::wstring();
}

void SetVariable(const wchar_t* name, const std::wstring& value) {
    // An empty value deletes the variable, so a TMP that was unset before is unset again after
    // restoring.
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

}  // namespace

ForeignTempFolder::ForeignTempFolder() : ForeignTempFolder(L"Temp Espa\x00f1" L"a Stra\x00df" L"e \xd55c\xae00") {}

ForeignTempFolder::ForeignTempFolder(const std::wstring& name)
    : path_(WorkDir() + L"\\" + name + L"\\"),
      oldTmp_(Variable(L"TMP")),
      oldTemp_(Variable(L"TEMP")) {
    // A failure, such as a folder that already exists, is ignored.
    CreateDirectoryW(path_.c_str(), nullptr);
    SetVariable(L"TMP", path_);
    SetVariable(L"TEMP", path_);
}

ForeignTempFolder::~ForeignTempFolder() {
    SetVariable(L"TMP", oldTmp_);
    SetVariable(L"TEMP", oldTemp_);
}

}  // namespace testenv

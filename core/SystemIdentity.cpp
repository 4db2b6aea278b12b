/*
 * Each getter builds a fresh Registry at HKLM, opens one subkey and reads one text value of at
 * most 99 characters, then converts it to UTF-8.
 */
#include "SystemIdentity.h"

#include <windows.h>

#include "Registry.h"
#include "TextConvert.h"
#include "VersionInfoHelp.h"

namespace {

// The installer writes short values; 99 characters are plenty.
constexpr std::size_t kMaxValueChars = 99;

std::string ReadMachineText(const std::wstring& keyName, const wchar_t* valueName) {
    Registry key;
    std::wstring value;
    // A failed Open, a missing or non-text value and one over 99 characters all end as an empty
    // value, which becomes "unknown".
    if (!key.Open(keyName) || !key.ReadText(valueName, kMaxValueChars, value)) value.clear();
    return value.empty() ? std::string("unknown") : WideToUtf8(value);
}

const wchar_t kWindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

}  // namespace

std::string GetWindowsVersion() { return ReadMachineText(kWindowsKey, L"CurrentVersion"); }

std::string GetWindowsName() { return ReadMachineText(kWindowsKey, L"ProductName"); }

std::string GetPackageName() {
    // The key name depends on the OriginalFilename string of the version block.
    const std::wstring keyName = L"Software\\" + CVersionInfoHelp::GetInstance()->OriginalFilename + L"_Zarvo";
    std::string name = ReadMachineText(keyName, L"PackageName");
    OutputDebugStringA("packageName: ");
    OutputDebugStringA(name.c_str());
    OutputDebugStringA("\r\n");
    return name;
}

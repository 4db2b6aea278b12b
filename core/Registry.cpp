/*
 * Keeps one registry key handle that starts at the predefined HKLM root and moves down one subkey
 * per Open, always relative to the current key. A failed Open leaves the current key as it was.
 * The reads use the current key, check the stored type and return false instead of partial data.
 * Close never closes HKLM, and the destructor releases any opened subkey.
 */
#include "Registry.h"

#include <vector>

Registry::Registry() : key_(HKEY_LOCAL_MACHINE) {}

Registry::~Registry() { Close(); }

void Registry::Close() {
    // The predefined root is not ours to close.
    if (key_ && key_ != HKEY_LOCAL_MACHINE) RegCloseKey(key_);
    key_ = nullptr;
}

bool Registry::Open(const std::wstring& subkey) {
    HKEY opened = nullptr;
    // The subkey is opened from key_ before key_ is closed, since the path is relative to it.
    if (!key_ || RegOpenKeyExW(key_, subkey.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    Close();
    key_ = opened;
    return true;
}

bool Registry::ReadText(const wchar_t* name, std::size_t maxChars, std::wstring& value) const {
    // Room for the value's own terminator and a spare one of ours.
    std::vector<wchar_t> buffer(maxChars + 2, L'\0');
    DWORD type = 0;
    // The size offered excludes the spare element. With maxChars 99 that is 200 bytes in a
    // 101-element buffer, so a longer value fails with more data and the last element stays zero.
    DWORD bytes = static_cast<DWORD>((maxChars + 1) * sizeof(wchar_t));
    if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
                     ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The stored text need not be terminated; the spare element is.
    value.assign(buffer.data());
    return true;
}

bool Registry::ReadDword(const wchar_t* name, DWORD& value) const {
    DWORD type = 0;
    DWORD data = 0;
    DWORD bytes = sizeof(data);
    if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &bytes) !=
                     ERROR_SUCCESS)
        return false;
    // A REG_DWORD stored with fewer than four bytes is rejected rather than read half-filled.
    if (type != REG_DWORD || bytes != sizeof(data)) return false;
    value = data;
    return true;
}

// Fails once key_ is null after Close.
bool Registry::SubkeyCount(DWORD& count) const {
    return key_ && RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

#pragma once
// One open registry key, read only, closed when the object ends.
#include <windows.h>

#include <string>

class Registry {
public:
    // Starts at HKEY_LOCAL_MACHINE.
    Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    virtual ~Registry();

    // Opens a subkey of the current key for reading and makes it the current key.
    bool Open(const std::wstring& subkey);
    // A text value (REG_SZ or REG_EXPAND_SZ) of at most maxChars characters and its terminator;
    // false when it is missing, of another type or longer.
    bool ReadText(const wchar_t* name, std::size_t maxChars, std::wstring& value) const;
    bool ReadDword(const wchar_t* name, DWORD& value) const;
    // Number of subkeys of the current key.
    bool SubkeyCount(DWORD& count) const;

private:
    void Close();

    HKEY key_;
};

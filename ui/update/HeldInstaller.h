#pragma once
// The downloaded installer, held open from its signature check until it has been started:
// while it is held nobody can write, replace or delete the file, so the file that starts is
// the file that was checked.
#include <string>

#include "UniqueHandle.h"

class HeldInstaller {
public:
    // Opens the file for reading, sharing it for reading only.
    explicit HeldInstaller(const std::wstring& path);

    // Whether the held file carries a valid Authenticode signature of a trusted publisher:
    // false for a file that did not open, an empty, unsigned or altered file and a signature
    // whose chain does not end at a trusted root.
    bool IsTrusted() const;
    // Starts the file elevated; true once the platform has started it.
    bool Start() const;

private:
    const std::wstring path_;
    UniqueHandle file_;
};

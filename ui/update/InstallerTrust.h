#pragma once
// Whether a downloaded file carries a valid Authenticode signature from a trusted publisher.
#include <string>

// False for a missing, empty, unsigned or altered file and for a signature whose chain does
// not end at a trusted root.
bool IsTrustedInstaller(const std::wstring& path);

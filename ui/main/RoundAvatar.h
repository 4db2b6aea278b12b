#pragma once
#include <string>

// Writes the largest centred circle of the picture at source as a PNG at target (transparent
// outside the circle, the picture's shorter side wide). True when the PNG was saved.
bool MakeRoundAvatar(const std::wstring& source, const std::wstring& target);

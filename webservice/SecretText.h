#pragma once
// Secrets kept in the user file: protected for the current Windows user (DPAPI) and stored as
// base64 text behind a marker, so that a plain value from an older file is still recognised.
#include <string>

// "" stays "".
std::string ProtectSecret(const std::string& plain);
// A marked value is unprotected (false when that fails); an unmarked one is taken as it is.
bool RevealSecret(const std::string& stored, std::string& plain);
bool IsProtectedSecret(const std::string& stored);

#pragma once
// Whole files and trusted roots for tests.
#include <string>
#include <vector>

namespace testfiles {

// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// Names of the files and folders in the folder that begin with start, sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& start = std::wstring());
// Those of the temporary folder that begin with the prefix of the program's own names.
std::vector<std::wstring> ProgramTempEntries();
// Adds a certificate (DER) to the prefix's LocalMachine "Root" store, which WinINet and
// WinVerifyTrust consult. False when that failed.
bool TrustRootCertificate(const std::string& der);

}  // namespace testfiles

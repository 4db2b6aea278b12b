#pragma once
// Whole files and trusted roots for tests.
#include <string>
#include <vector>

#include "WholeFile.h"

namespace testfiles {

// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// Names of the files and folders in the folder that match the pattern (wildcards as the
// platform has them), sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& pattern = L"*");
// Those of the temporary folder that begin with the prefix of the program's own names.
std::vector<std::wstring> ProgramTempEntries();

// While alive, the saves of whole files find the disk full: each write takes half of what it
// is given and then fails.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    WriteFileCall saved_;
};

// Adds a certificate (DER) to the prefix's LocalMachine "Root" store, which WinINet and
// WinVerifyTrust consult. False when that failed.
bool TrustRootCertificate(const std::string& der);

}  // namespace testfiles

/*
 * Gives tests direct file access through the standard streams and the wide Win32 calls, and lists
 * folders in sorted order. FullDisk swaps the writer hook returned by WholeFileWriter for one that
 * fails halfway, and puts the previous hook back on destruction. TrustRootCertificate adds a DER
 * certificate to the LocalMachine Root store.
 */
#include "TestFiles.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "FileSystem.h"
#include "TempFiles.h"

namespace testfiles {

std::string ReadBytes(const std::wstring& path) {
    std::ifstream stream(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    // A stream that failed to open gives an empty string.
    bytes << stream.rdbuf();
    return bytes.str();
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream stream(path.c_str(), std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // good() after the write catches both a file that did not open and a short write.
    return stream.good();
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // Adds a backslash only when the folder does not already end with one; an empty folder still
    // gets one.
    const std::wstring separator = !folder.empty() && folder.back() == L'\\' ? L"" : L"\\";
    HANDLE listing = FindFirstFileW((folder + separator + pattern).c_str(), &entry);
    // A missing folder or one without a match gives an empty list.
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    // FindFirstFileW promises no order, so the names are sorted to make results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> ProgramTempEntries() { return NamesIn(GetTempFolder(), std::wstring(kTempNamePrefix) + L"*"); }

namespace {

BOOL WINAPI HalfThenFull(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    // Writes half of size, so a size of 1 writes nothing, and then reports ERROR_DISK_FULL
    // whatever WriteFile did.
    WriteFile(file, bytes, size / 2, written, overlapped);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

}  // namespace

// saved_ holds the writer in place before, which the destructor restores.
FullDisk::FullDisk() : saved_(WholeFileWriter()) { WholeFileWriter() = HalfThenFull; }

FullDisk::~FullDisk() { WholeFileWriter() = saved_; }

bool TrustRootCertificate(const std::string& der) {
    if (der.empty()) return false;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return false;
    // CERT_STORE_ADD_REPLACE_EXISTING lets a certificate already in the store be added again
    // without failing.
    const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                        reinterpret_cast<const BYTE*>(der.data()),
                                                        static_cast<DWORD>(der.size()),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);
    return added != FALSE;
}

}  // namespace testfiles

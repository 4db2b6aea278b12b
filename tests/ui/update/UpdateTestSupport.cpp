#include "UpdateTestSupport.h"

#include <wincrypt.h>

#include "UiTestKit.h"

namespace updatetest {

namespace {
constexpr int kTestRootResource = 201;

std::string ResourceBytes(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) return std::string();
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
}
}  // namespace

bool TrustTestRoot() {
    const std::string der = ResourceBytes(kTestRootResource);
    if (der.empty()) return false;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return false;
    const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                        reinterpret_cast<const BYTE*>(der.data()),
                                                        static_cast<DWORD>(der.size()),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);
    return added != FALSE;
}

std::string ProgramFileBytes(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.rfind(L'\\') + 1);
    return ReadAll(folder + name);
}

std::string ReadAll(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!bytes.empty() && !ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
            bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

bool WaitForFile(const std::wstring& path, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        uitest::Pump(50);
    }
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<UINT> RecordedEnding::exits;
std::vector<std::string> RecordedEnding::pages;

RecordedEnding::RecordedEnding() : saved(GetInstallerStartHooks()) {
    exits.clear();
    pages.clear();
    GetInstallerStartHooks() = {[](UINT code) { exits.push_back(code); },
                                [](const std::string& url) { pages.push_back(url); }};
}

RecordedEnding::~RecordedEnding() { GetInstallerStartHooks() = saved; }

}  // namespace updatetest

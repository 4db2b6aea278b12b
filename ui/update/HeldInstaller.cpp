#include "HeldInstaller.h"

#include <windows.h>
#include <shellapi.h>
#include <softpub.h>
#include <wintrust.h>

namespace {

// Whether the chain of the file's first signer ends at a trusted root. WinVerifyTrust should
// have refused anything else already; not every implementation of it does (Wine's accepts an
// untrusted root), and the installer is started elevated.
bool SignerChainEndsAtTrustedRoot(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    if (!signer || !signer->pChainContext) return false;
    const DWORD refused = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN |
                          CERT_TRUST_IS_NOT_SIGNATURE_VALID | CERT_TRUST_IS_NOT_VALID_FOR_USAGE;
    return (signer->pChainContext->TrustStatus.dwErrorStatus & refused) == 0;
}

}  // namespace

HeldInstaller::HeldInstaller(const std::wstring& path)
    : path_(path),
      file_(path.empty() ? nullptr
                         : CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr)) {}

bool HeldInstaller::IsTrusted() const {
    LARGE_INTEGER size;
    if (!file_ || !GetFileSizeEx(file_.get(), &size) || size.QuadPart == 0) return false;

    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path_.c_str();
    // The check reads the held file itself, not whatever the name points to by then.
    file.hFile = file_.get();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation lists would be fetched from the network on the UI thread; the chain and the
    // file's hash are what decide here.
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const bool trusted = WinVerifyTrust(noWindow, &action, &data) == ERROR_SUCCESS &&
                         SignerChainEndsAtTrustedRoot(data.hWVTStateData);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &data);
    return trusted;
}

bool HeldInstaller::Start() const {
    if (!file_) return false;
    SHELLEXECUTEINFOW start = {};
    start.cbSize = sizeof(start);
    // Returns only once the start is done, while the file is still held.
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = L"runas";
    start.lpFile = path_.c_str();
    start.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&start) && reinterpret_cast<INT_PTR>(start.hInstApp) > 32;
}

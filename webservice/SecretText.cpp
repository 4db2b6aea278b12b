/*
 * Turns a secret into bytes protected with DPAPI, written as single-line base64 behind the marker,
 * and turns such text back into the secret. ProtectSecret and RevealSecret reverse each other only
 * for the same Windows user. IsProtectedSecret decides by the prefix alone, so any stored text
 * that starts with the marker is treated as protected. The base64 helpers use the two-call
 * pattern: a size query, then the conversion.
 */
#include "SecretText.h"

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <vector>

namespace {

const char kMarker[] = "dpapi:";
// sizeof counts the terminator, so the length leaves it out: six characters.
constexpr std::size_t kMarkerLength = sizeof(kMarker) - 1;

struct LocalFree_ {
    // Frees the buffers that CryptProtectData and CryptUnprotectData hand back.
    void operator()(void* block) const { LocalFree(block); }
};

std::string ToBase64(const BYTE* data, DWORD size) {
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    // With no buffer, the first call reports the length including the terminator.
    if (!CryptBinaryToStringA(data, size, flags, nullptr, &length) || length == 0) return std::string();
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(data, size, flags, &text[0], &length)) return std::string();
    // The second call reports the length without the terminator, so this trims it.
    text.resize(length);  // without the terminator
    return text;
}

bool FromBase64(const std::string& text, std::vector<BYTE>& data) {
    DWORD size = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    if (!CryptStringToBinaryA(text.c_str(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        return false;
    data.resize(size);
    return CryptStringToBinaryA(text.c_str(), length, CRYPT_STRING_BASE64, data.data(), &size, nullptr, nullptr) !=
           FALSE;
}

}  // namespace

// A shorter text, such as "dp", compares its own two characters with the whole marker, gives
// nonzero and so is not protected.
bool IsProtectedSecret(const std::string& stored) { return stored.compare(0, kMarkerLength, kMarker) == 0; }

std::string ProtectSecret(const std::string& plain) {
    // An empty secret stays empty and unmarked, so reading it back yields "" unchanged.
    if (plain.empty()) return plain;
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    DATA_BLOB output{};
    // UI_FORBIDDEN makes the call fail rather than prompt; a failure gives "" and never the plain
    // text.
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::string();
    std::unique_ptr<void, LocalFree_> owned(output.pbData);
    std::string text = ToBase64(output.pbData, output.cbData);
    // An empty encoding also gives "", never a bare marker.
    return text.empty() ? text : kMarker + text;
}

bool RevealSecret(const std::string& stored, std::string& plain) {
    if (!IsProtectedSecret(stored)) {
        plain = stored;
        return true;
    }
    std::vector<BYTE> data;
    // A marker followed by nothing decodable fails, rather than revealing an empty secret.
    if (!FromBase64(stored.substr(kMarkerLength), data) || data.empty()) return false;
    DATA_BLOB input{static_cast<DWORD>(data.size()), data.data()};
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return false;
    std::unique_ptr<void, LocalFree_> owned(output.pbData);
    // Copied with its length, so NUL bytes inside the secret survive.
    plain.assign(reinterpret_cast<const char*>(output.pbData), output.cbData);
    return true;
}

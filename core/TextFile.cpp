/*
 * Turns text into file bytes and back, and moves those bytes to and from disk. WriteTextFile
 * encodes with EncodeTextFile and writes the result in chunks; ReadTextFile reads the raw bytes
 * and hands them to DecodeTextFile. The UTF-8 byte-order mark is what tells the decoder to read
 * UTF-8 instead of the ANSI code page.
 */
#include "TextFile.h"

#include <windows.h>

#include <algorithm>

#include "FileHandle.h"
#include "TextConvert.h"
#include "UniqueHandle.h"

std::string EncodeTextFile(const std::wstring& text) {
    // A reader would end the text at a NUL: what follows it must not be lost.
    const std::wstring crlf = ToCrLf(WithoutNuls(text));
    std::string bytes;
    // When every character fits the ANSI code page, the bytes carry no mark: "a\nb" becomes
    // "a\r\nb".
    if (WideToSystemAnsi(crlf, bytes)) return bytes;
    return "\xEF\xBB\xBF" + WideToUtf8(crlf);
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::string bytes = EncodeTextFile(text);
    size_t done = 0;
    while (done < bytes.size()) {
        // Chunks of at most 2^30 bytes keep each count within a DWORD. A call that writes nothing
        // ends the loop as a failure instead of spinning.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

std::wstring DecodeTextFile(const std::string& bytes) {
    static const std::string kBom = "\xEF\xBB\xBF";
    const bool utf8 = bytes.compare(0, kBom.size(), kBom) == 0;
    const char* data = bytes.data() + (utf8 ? kBom.size() : 0);
    const int length = static_cast<int>(bytes.size() - (utf8 ? kBom.size() : 0));
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    std::wstring wide;
    const int size = length > 0 ? MultiByteToWideChar(codePage, 0, data, length, nullptr, 0) : 0;
    if (size > 0) {
        wide.resize(static_cast<size_t>(size));
        MultiByteToWideChar(codePage, 0, data, length, &wide[0], size);
    }
    std::wstring text;
    text.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        // Only a CR directly before a LF is dropped: "a\r\nb\r" gives "a\nb\r".
        if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
        text += wide[i];
    }
    return text;
}

bool ReadTextFile(const std::wstring& path, std::wstring& text) {
    // Binary mode, so each CR LF reaches the decoder unchanged.
    FileHandle file = OpenFile(path, L"rb");
    if (!file) return false;
    std::string bytes = ReadToEnd(file.get());
    if (std::ferror(file.get())) return false;
    text = DecodeTextFile(bytes);
    return true;
}

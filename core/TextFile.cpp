#include "TextFile.h"

#include <windows.h>

#include <algorithm>

#include "TextConvert.h"
#include "UniqueHandle.h"

std::string EncodeTextFile(const std::wstring& text) {
    const std::wstring crlf = ToCrLf(text);
    std::string bytes;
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
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

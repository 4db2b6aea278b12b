/*
 * Fills two caller-owned wide-character buffers for C callers: a search pattern for font files in
 * the Windows Fonts folder, and the full path of the fallback font collection in the program's
 * folder. A value that cannot be found or does not fit leaves its buffer as an empty string.
 */
#include <windows.h>

#include <string>

#include "ProgramFolder.h"
#include "SystemFontList.h"

namespace {

// Shipped beside the program: CJK text whose font is neither embedded nor installed.
const wchar_t kFallbackFontFile[] = L"NotoSansCJK-Regular.ttc";

// Copies all of the text or nothing. When the text plus its terminator would exceed size, out
// becomes empty rather than holding a cut-off path. A size of 0 leaves out untouched.
void CopyOrEmpty(const std::wstring& text, wchar_t* out, size_t size) {
    if (size == 0) return;
    if (text.size() >= size) {
        out[0] = L'\0';
        return;
    }
    text.copy(out, text.size());
    out[text.size()] = L'\0';
}

std::wstring FontsPattern() {
    wchar_t windowsFolder[248] = {};
    UINT length = GetWindowsDirectoryW(windowsFolder, sizeof(windowsFolder) / sizeof(windowsFolder[0]));
    if (length == 0 || length >= sizeof(windowsFolder) / sizeof(windowsFolder[0])) return std::wstring();
    // The ?t? extension matches three-letter names such as .ttf, .otf and .ttc.
    return std::wstring(windowsFolder, length) + L"\\Fonts\\*.?t?";
}

}  // namespace

extern "C" void system_font_locations(wchar_t* fontsPattern, size_t patternSize, wchar_t* fallbackPath,
                                      size_t fallbackSize) {
    // Called from C: nothing may throw past here.
    try {
        CopyOrEmpty(FontsPattern(), fontsPattern, patternSize);
        std::wstring folder = GetProgramFolder();
        CopyOrEmpty(folder.empty() ? folder : folder + kFallbackFontFile, fallbackPath, fallbackSize);
    } catch (...) {
        if (patternSize) fontsPattern[0] = L'\0';
        if (fallbackSize) fallbackPath[0] = L'\0';
    }
}

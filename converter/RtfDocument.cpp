#include "RtfDocument.h"

#include <cstdint>

#include "BinaryFile.h"
#include "DocumentMarkup.h"

namespace {

// Code page 936 with a Chinese font; A4 with the usual Chinese margins; 10.5 pt.
constexpr char kHead[] =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n"
    "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440\r\n"
    "\\pard\\plain\\f0\\fs21 ";
constexpr char kTail[] = "}";

}  // namespace

ConverterResult WriteNewRtf(const std::wstring& path, const std::wstring& text) {
    BinaryFile file;
    if (!file.Create(path) || !file.WriteAt(0, kHead + RtfMarkup(text) + kTail)) return kWriteFailed;
    return kConverted;
}

ConverterResult AppendRtf(const std::wstring& path, const std::wstring& text) {
    BinaryFile file;
    if (!file.OpenExisting(path)) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return kWriteFailed;
        return WriteNewRtf(path, text);
    }
    const std::string head = kHead;
    std::uint64_t size = 0;
    std::string start, last;
    if (!file.Size(size) || size < head.size() + 1 || !file.ReadAt(0, head.size(), start) || start != head ||
        !file.ReadAt(size - 1, 1, last) || last != kTail) {
        return kNotAppendable;
    }
    if (text.empty()) return kConverted;
    if (!file.WriteAt(size - 1, RtfMarkup(text) + kTail)) return kWriteFailed;
    return kConverted;
}

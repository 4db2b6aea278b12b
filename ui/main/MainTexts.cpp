/*
 * Formats the main window's texts from run state: file counts, progress lines, failure messages,
 * report lines and picture strings. Every long text passes through Cut, which uses CutToUnits to
 * keep at most kTextLimit units. The other helpers are pure functions of their arguments, so any
 * caller can use them.
 */
#include "MainTexts.h"

#include <shlwapi.h>

#include <algorithm>
#include <string>

#include "TextUnits.h"
#include "UIRender.h"

namespace {

// The window formats into 260 characters and a terminator; longer texts are cut there.
constexpr size_t kTextLimit = 260;

std::wstring FileName(const std::wstring& path) { return PathFindFileNameW(path.c_str()); }

std::wstring Cut(const std::wstring& text) { return CutToUnits(text, kTextLimit); }

std::wstring Number(int value) { return std::to_wstring(value); }

}  // namespace

std::wstring AddedFilesText(const std::vector<std::wstring>& files) {
    // Only the one-file form carries a name and needs cutting; the count form stays short.
    if (files.size() == 1) return Cut(L"已选择1个文件：" + FileName(files[0]));
    return L"已选择" + std::to_wstring(files.size()) + L"个文件";
}

std::wstring IdCardProgressText(const RecogProgress& progress, const std::wstring& sidePath) {
    // fileIndex counts from 0, so the first side shows "(1/2)".
    return Cut(L"正在识别 (" + Number(progress.fileIndex + 1) + L"/2)：" + FileName(sidePath));
}

std::wstring FileProgressText(const RecogProgress& progress, const std::wstring& file, int fileCount) {
    std::wstring name = FileName(file);
    std::wstring text = L"正在识别 (" + Number(progress.fileIndex + 1) + L"/" + Number(fileCount) + L")：";
    if (progress.pageCount > 1) {
        // A name longer than 10 units is cut to 10 and gets "..." so the page part fits. For page
        // 3 of 12 the line ends "(3/12)".
        if (name.size() > 10) name = CutToUnits(name, 10) + L"...";
        text += name + L"(" + Number(progress.page) + L"/" + Number(progress.pageCount) + L")";
    } else {
        text += name;
    }
    return Cut(text);
}

std::wstring IdCardFailureText(int front, int back) {
    if (front == 0 && back == 0) return std::wstring();
    static const wchar_t* const kFront[] = {L"身份证正面未摆正。", L"未发现身份证正面图。", L"身份证正面模糊。",
                                            L"身份证正面关键字段反光或过曝。"};
    static const wchar_t* const kBack[] = {L"身份证背面未摆正。", L"未发现身份证背面图。", L"身份证背面模糊。",
                                           L"身份证背面关键字段反光或过曝。"};
    // The front is checked first: front 2 and back 3 give only the front message. A nonzero code
    // outside 1 to 4 gives "识别失败。".
    if (front >= 1 && front <= 4) return kFront[front - 1];
    if (back >= 1 && back <= 4) return kBack[back - 1];
    return L"识别失败。";
}

std::wstring UnsavedOutputText(const std::wstring& path, OutputFailure cause) {
    std::wstring what;
    switch (cause) {
        case OutputFailure::kNoDocument: what = L"生成文档“" + path + L"”失败。"; break;
        case OutputFailure::kHeldOpen: what = L"保存文件“" + path + L"”失败，该文件正被其他程序打开，请关闭后重试。"; break;
        default: what = L"保存文件“" + path + L"”失败，请检查保存目录。"; break;
    }
    return what + L"识别结果可在本页复制。";
}

std::wstring FailedFileLine(const std::wstring& file, const ProgressItem& item, int code) {
    const std::wstring name = FileName(file);
    // Single-page files omit the page number.
    if (item.pageCount == 1) return name + L" errorId:" + Number(code) + L"\n";
    return name + L"（第" + Number(item.page) + L"页）。errorId:" + Number(code) + L"\n";
}

std::wstring HistoryIconImage(const std::wstring& path) {
    const size_t dot = path.rfind(L'.');
    // The comparison is case-sensitive: ".TXT" gets the Word icon.
    const std::wstring ext = dot == std::wstring::npos ? std::wstring() : path.substr(dot);
    if (ext == L".txt") return L"file='Main\\txtIco.png' dest='0,0,17,19'";
    return L"file='Main\\wordIco.png' dest='0,1,17,18'";
}

std::wstring ReplaceImageFile(const std::wstring& image, const std::wstring& file) {
    // npos is the largest size_t, so min picks whichever quoting appears first, and gives npos
    // only when neither does.
    const size_t start = std::min(image.find(L"file='"), image.find(L"file=\""));
    if (start == std::wstring::npos) return DuiLib::CRenderEngine::FileImageString(file);
    const size_t quote = start + std::char_traits<wchar_t>::length(L"file=");
    // The closing quote must match the opening one. With "file='a.png' dest='0,0,1,1'" the result
    // is "file=" plus the quoted new file plus " dest='0,0,1,1'"; with no closing quote the rest
    // is dropped.
    const size_t close = image.find(image[quote], quote + 1);
    const std::wstring rest = close == std::wstring::npos ? std::wstring() : image.substr(close + 1);
    return image.substr(0, quote) + DuiLib::CRenderEngine::QuotedImageValue(file) + rest;
}

bool HasPictureHeader(const unsigned char* bytes, size_t size) {
    // Only the first two bytes are compared.
    if (size < 2) return false;
    return (bytes[0] == 'B' && bytes[1] == 'M') || (bytes[0] == 0xFF && bytes[1] == 0xD8) ||
           (bytes[0] == 0x89 && bytes[1] == 0x50);
}

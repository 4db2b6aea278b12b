#pragma once
// The texts and picture strings the main window builds from a run's state.
#include <string>
#include <vector>

#include "RecogCtrl.h"
#include "RecogMessages.h"

// "已选择1个文件：<name>" for one file, else "已选择<n>个文件".
std::wstring AddedFilesText(const std::vector<std::wstring>& files);

// The progress line of a run. sidePath: the picture of the card side being recognised; file
// and fileCount: the input being recognised and how many inputs there are. At most 260
// characters, like the window's buffer.
std::wstring IdCardProgressText(const RecogProgress& progress, const std::wstring& sidePath);
std::wstring FileProgressText(const RecogProgress& progress, const std::wstring& file, int fileCount);

// The one message of an ID-card run that did not fully succeed; "" when both sides did.
std::wstring IdCardFailureText(int front, int back);

// The message of an output that could not be written, by its cause.
std::wstring UnsavedOutputText(const std::wstring& path, OutputFailure cause);

// One line of the failed-files report.
std::wstring FailedFileLine(const std::wstring& file, const ProgressItem& item, int code);
constexpr const wchar_t* kFailedFilesHeading = L"以下文件识别失败：\n";

// The picture string of a history item's name label for an output file.
std::wstring HistoryIconImage(const std::wstring& path);
// The name button's picture string with its file part replaced by file (the rest kept).
std::wstring ReplaceImageFile(const std::wstring& image, const std::wstring& file);
// Whether the first bytes of a file are those of a BMP, JPEG or PNG picture.
bool HasPictureHeader(const unsigned char* bytes, size_t size);

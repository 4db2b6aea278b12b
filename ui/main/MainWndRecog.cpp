// The main window's side of a recognition run: inputs from the file dialog, a drop, the two
// ID-card sides or a screenshot; starting the run; its progress and its end.
#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "FileDialogs.h"
#include "FileHandle.h"
#include "FileSystem.h"
#include "HttpAction.h"
#include "MainTexts.h"
#include "MainWnd.h"
#include "MessageWnd.h"
#include "RecogCtrl.h"
#include "RecogErrorTipWnd.h"
#include "ScreenshotWnd.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// Display texts and patterns, ended by an empty text.
constexpr wchar_t kPictureFilter[] =
    L"图片(*.png;*.jpg;*.jpeg;*.bmp)\0*.png;*.jpg;*.jpeg;*.bmp\0PNG 图片(*.png)\0*.png\0JPG 图片(*.jpg)\0*.jpg\0"
    L"JPEG 图片(*.jpeg)\0*.jpeg\0BMP 图片(*.bmp)\0*.bmp\0";
// kPdfFilter serves kind 2. kPictureFilter serves every other kind and both ID-card sides.
constexpr wchar_t kPdfFilter[] = L"PDF 文件(*.pdf)\0*.pdf\0";

constexpr std::uint64_t kStatusCheckInterval = 3600000;  // one hour in milliseconds
// The program's start, for "milliseconds since the process started".
const ULONGLONG kProcessStartTick = GetTickCount64();

// Reads at most two bytes and lets HasPictureHeader judge them together with the count read. A
// file that will not open is not a picture, and the extension plays no part.
bool IsPictureFile(const std::wstring& path) {
    FileHandle file = OpenFile(path, L"rb");
    if (!file) return false;
    unsigned char header[2] = {0, 0};
    const size_t got = std::fread(header, 1, sizeof(header), file.get());
    return HasPictureHeader(header, got);
}

std::wstring DroppedPath(HDROP drop, UINT index) {
    // The first call returns the length without the terminating null, so the buffer gets one more
    // character. The string is then cut to what the second call copied.
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT got = DragQueryFileW(drop, index, &path[0], length + 1);
    path.resize(got);
    return path;
}

}  // namespace

void CMainWnd::OnAddFiles() {
    std::vector<std::wstring> paths;
    // Several files may be chosen. An empty choice leaves the job untouched.
    OpenFileDialog(paths, CurrentKind() == 2 ? kPdfFilter : kPictureFilter, m_hwnd, true);
    if (paths.empty()) return;
    TakeFiles(std::move(paths));
}

void CMainWnd::TakeFiles(std::vector<std::wstring> paths) {
    // The job takes the inputs in path order. It is cleared and filled under its lock. The page
    // then shows the job's own files and kind, copied out so the page is built without the lock,
    // and it opens only if files remain.
    std::sort(paths.begin(), paths.end());
    std::vector<std::wstring> files;
    int kind = 0;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->Clear();
        job->AddFiles(paths);
        files = job->files;
        kind = job->kind;
    }
    if (!files.empty()) ShowAddedPage(kind, files);
}

void CMainWnd::OnDropFiles(HDROP drop) {
    const int kind = CurrentKind();
    // Drops are taken only in sub-mode 0 and for any kind but 4, whose sides have their own
    // buttons. Every path out calls DragFinish, which frees the drop, so it comes after the last
    // DragQueryFileW.
    if (CurrentSubMode() != 0 || kind == 4) {
        DragFinish(drop);
        return;
    }
    std::vector<std::wstring> accepted;
    // An index of 0xFFFFFFFF makes DragQueryFileW return the number of dropped files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const std::wstring path = DroppedPath(drop, i);
        // Kind 2 takes files that pass CheckPdfFile. Other kinds take files whose first bytes pass
        // the picture check. Unusable files are dropped silently unless none is usable.
        const bool usable = kind == 2 ? CheckPdfFile(path) : IsPictureFile(path);
        if (usable) accepted.push_back(path);
    }
    DragFinish(drop);
    if (accepted.empty()) {
        ShowMessageBox(m_hwnd, L"文件格式错误。", L"提示", kMessageBoxBoth);
        return;
    }
    TakeFiles(std::move(accepted));
}

void CMainWnd::OnAddIdCardImage(bool back) {
    std::vector<std::wstring> paths;
    OpenFileDialog(paths, kPictureFilter, m_hwnd, false);
    if (paths.empty()) return;
    // Only one file can be chosen here, and only the first path is used.
    TakeIdCardImage(paths.front(), back);
}

void CMainWnd::TakeIdCardImage(const std::wstring& path, bool back) {
    CRecogCtrl::GetInstance()->SetIdCardImage(path, back);
    CTabLayoutUI* side = back ? idCardBTab : idCardFTab;
    if (side) {
        // Page 1 of a side's tab is its chosen page. Once both sides are on page 1, the added page
        // opens for kind 4 with the path just chosen.
        side->SelectItem(1);
        // The chosen page names the picture under its "chosen" card.
        if (CControlUI* chosen = side->GetItemAt(1)) chosen->SetText(PathFindFileNameW(path.c_str()));
    }
    if (idCardBTab && idCardFTab && idCardBTab->GetCurSel() == 1 && idCardFTab->GetCurSel() == 1) {
        ShowAddedPage(4, {path});
    }
}

void CMainWnd::StartRecognition() {
    // The hourly check is asked for whether or not Start succeeds.
    CheckLoginStatusHourly();
    // A run that is still going keeps its page; nothing new is shown.
    if (!CRecogCtrl::GetInstance()->Start(m_hwnd)) return;
    ShowRecognizingPage();
}

void CMainWnd::CheckLoginStatusHourly() {
    auto user = User::GetInstance();
    if (user->IsNotLogged()) return;
    // Time counts from the program's start and lastStatusCheck starts at 0, so the first request
    // goes out once now passes 3,600,000, for example at 3,600,001. Logged-out users are never
    // checked.
    const std::uint64_t now = GetTickCount64() - kProcessStartTick;
    if (now - lastStatusCheck <= kStatusCheckInterval) return;
    lastStatusCheck = now;
    HttpAction::GetInstance().RequestLoginStatus(m_hwnd, user->GetUid());
}

void CMainWnd::TakeScreenshot() {
    CRecogCtrl::GetInstance()->Clear();
    // The window is hidden before the desktop is captured and shown again whatever the outcome.
    // With no saved path, a click on picOpt returns to kind 0, as OnClick does for that option.
    ShowWindow(false, false);
    Sleep(200);
    std::wstring path;
    {
        CScreenshotWnd tool;
        tool.CaptureDesktop();
        if (tool.Create()) tool.RunModal();
        path = tool.GetSavedPath();
    }
    ShowWindow(true, true);
    if (path.empty()) {
        m_PaintManager.SendNotify(picOpt, L"click", 0, 0);
        return;
    }
    // The screenshot belongs to the job: it goes with the next inputs or the program's end.
    CRecogCtrl::GetInstance()->AddTemporaryInput(path);
    StartRecognition();
}

void CMainWnd::OnRecogProgress(LPARAM lParam) {
    // The progress record passed in lParam is owned here and freed on every return. Kind 3 shows
    // no progress. For kind 4, file index 0 is the front side and any other index is the back.
    std::unique_ptr<RecogProgress> progress(reinterpret_cast<RecogProgress*>(lParam));
    if (!progress) return;
    std::wstring text;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        if (job->kind == 3) return;
        if (job->kind == 4) {
            text = IdCardProgressText(*progress, progress->fileIndex == 0 ? job->frontImage : job->backImage);
        } else {
            text = FileProgressText(*progress, job->GetFile(progress->fileIndex), job->GetFileCount());
        }
    }
    if (recoLab) recoLab->SetText(text.c_str());
}

void CMainWnd::OnRecogDone(int kind) {
    std::wstring outputPath;
    std::wstring unsavedPath;
    OutputFailure unsavedCause;
    std::vector<int> codes;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        outputPath = job->outputPath;
        unsavedPath = job->unsavedPath;
        unsavedCause = job->unsavedCause;
        codes = job->codes;
    }
    AddHistoryItem(outputPath, true);
    ShowResultPage();
    if (kind == 4) {
        // For kind 4 the first two codes are the front and back results, with -1 for a missing
        // code.
        ReportIdCardFailure(codes.size() > 0 ? codes[0] : -1, codes.size() > 1 ? codes[1] : -1);
    } else {
        ReportFailedFiles();
    }
    // The texts stay on the result page, where they can still be copied.
    if (!unsavedPath.empty()) {
        ShowMessageBox(m_hwnd, UnsavedOutputText(unsavedPath, unsavedCause).c_str(), L"提示", kMessageBoxBoth);
    }
}

void CMainWnd::ReportIdCardFailure(int front, int back) {
    const std::wstring text = IdCardFailureText(front, back);
    if (!text.empty()) ShowMessageBox(m_hwnd, text.c_str(), L"提示", kMessageBoxBoth);
}

// Each nonzero code is a failure, and a failure whose item is found adds a line naming its file.
// The report is built under the lock and the dialog opens after the lock is released, whenever at
// least one code failed.
void CMainWnd::ReportFailedFiles() {
    std::wstring report = kFailedFilesHeading;
    int failures = 0;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        for (size_t i = 0; i < job->codes.size(); ++i) {
            const int code = job->codes[i];
            if (code == 0) continue;
            ++failures;
            ProgressItem item;
            if (job->GetItem(static_cast<int>(i), item)) {
                report += FailedFileLine(job->GetFile(item.fileIndex), item, code);
            }
        }
    }
    if (failures == 0) return;
    RecogErrrorTipWnd dialog;
    dialog.Create(m_hwnd, nullptr, kRecogErrorWindow.style, kRecogErrorWindow.exStyle);
    dialog.SetReport(report.c_str());
    dialog.ShowModal();
}

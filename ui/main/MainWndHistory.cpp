// The main window's history of output files, the clipboard copy of a result, the comparison
// window with the rewriting of the output, and the opening of files and folders.
#include <shlwapi.h>

#include <mutex>

#include "ConfigFile.h"
#include "ContrasrWnd.h"
#include "HistoryFile.h"
#include "MainTexts.h"
#include "MainWnd.h"
#include "MessageWnd.h"
#include "RecogCtrl.h"
#include "TextConvert.h"
#include "TipWnd.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

constexpr int kHistoryLimit = 50;

// Global memory that is freed unless the clipboard took it.
class ClipboardMemory {
public:
    explicit ClipboardMemory(size_t size) : memory_(GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~ClipboardMemory() {
        if (memory_) GlobalFree(memory_);
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;

    bool Fill(const void* bytes, size_t size) {
        void* target = memory_ ? GlobalLock(memory_) : nullptr;
        if (!target) return false;
        memcpy(target, bytes, size);
        GlobalUnlock(memory_);
        return true;
    }
    bool HandTo(UINT format) {
        if (!SetClipboardData(format, memory_)) return false;
        memory_ = nullptr;
        return true;
    }

private:
    HGLOBAL memory_;
};

bool PutOnClipboard(UINT format, const void* bytes, size_t size) {
    ClipboardMemory memory(size);
    return memory.Fill(bytes, size) && memory.HandTo(format);
}

// The clipboard while it is open.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

}  // namespace

void CMainWnd::LoadHistory() {
    std::vector<std::wstring> paths;
    ReadHistoryFile(HistoryFilePath(), paths);
    for (const std::wstring& path : paths) AddHistoryItem(path, false);
}

void CMainWnd::AddHistoryItem(const std::wstring& path, bool save) {
    if (path.empty() || !fileList) return;
    CDialogBuilder builder;
    if (CControlUI* item = builder.Create(L"listItem.xml", nullptr, nullptr, &m_PaintManager, nullptr)) {
        fileList->Add(item);
        item->SetUserData(path.c_str());
        item->SetToolTip(path.c_str());
        auto* row = static_cast<CContainerUI*>(item->GetInterface(L"Container"));
        if (CControlUI* name = row ? row->FindSubControl(L"fileNameLab") : nullptr) {
            name->SetText(PathFindFileNameW(path.c_str()));
            name->SetBkImage(HistoryIconImage(path).c_str());
        }
    }
    if (fileList->GetCount() > kHistoryLimit) fileList->RemoveAt(0);
    if (save) SaveHistory();
}

void CMainWnd::SaveHistory() {
    std::vector<std::wstring> paths;
    for (int i = 0; fileList && i < fileList->GetCount(); ++i) {
        paths.push_back(fileList->GetItemAt(i)->GetUserData().GetData());
    }
    WriteHistoryFile(HistoryFilePath(), paths);
}

void CMainWnd::CopyResultToClipboard() {
    // Clipboard text ends its lines with CR LF; a reader that keeps to that runs bare line feeds
    // together.
    const std::wstring text = ToCrLf(recoEndTxt ? recoEndTxt->GetText().Str() : std::wstring());
    bool copied = false;
    {
        OpenedClipboard clipboard(m_hwnd);
        // The wide form alone: Windows makes the narrow forms from it, in the reader's code page
        // and with a stand-in for each character that code page lacks.
        copied = clipboard.IsOpen() && EmptyClipboard() &&
                 PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    if (!copied) {
        ShowMessageBox(m_hwnd, L"复制到剪切板失败，请尝试手动复制。", L"提示", kMessageBoxBoth);
        return;
    }
    if (GetCopyToClipbrDTip()) ShowTipWithNoMoreOption(m_hwnd, false, L"已成功复制到剪切板。", SetCopyToClipbrDTip);
}

void CMainWnd::ShowContrastWnd() {
    {
        CContrasrWnd window;
        window.Create(m_hwnd, kContrastWindow.title, kContrastWindow.style, kContrastWindow.exStyle);
        window.ShowModal();
    }
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    job->WriteOutput();
    std::wstring written, unsaved;
    OutputFailure cause;
    {
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        written = job->outputPath;
        unsaved = job->unsavedPath;
        cause = job->unsavedCause;
    }
    ShowResultPage();
    // An output that the run could not write is listed once a correction has written it.
    if (!written.empty() && !IsListed(written)) AddHistoryItem(written, true);
    // The corrected text stays on the result page, where it can still be copied.
    if (!unsaved.empty()) ShowMessageBox(m_hwnd, UnsavedOutputText(unsaved, cause).c_str(), L"提示", kMessageBoxBoth);
}

bool CMainWnd::IsListed(const std::wstring& path) {
    for (int i = 0; fileList && i < fileList->GetCount(); ++i) {
        const CDuiString listed = fileList->GetItemAt(i)->GetUserData();
        if (CompareStringOrdinal(listed.GetData(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
    }
    return false;
}

void CMainWnd::OpenPath(const std::wstring& path, bool folder) {
    if (path.empty()) {
        ShowMessageBox(m_hwnd, folder ? L"未找到文件夹。" : L"未找到文件。", L"提示", kMessageBoxBoth);
        return;
    }
    // A folder is opened only when it is one: the default verb would run a program.
    bool opened = !folder || PathIsDirectoryW(path.c_str());
    if (opened) {
        const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOW));
        opened = result > 32;
    }
    if (!opened) {
        const std::wstring text = (folder ? L"打开文件夹“" : L"打开文件“") + path + L"”失败。";
        ShowMessageBox(m_hwnd, text.c_str(), L"提示", kMessageBoxBoth);
    }
}

#include "RecogWorker.h"

#include <memory>
#include <thread>

#include "BaiduOCR.h"
#include "FileSystem.h"
#include "GdiHandles.h"
#include "HttpAction.h"
#include "PageFolderName.h"
#include "PdfFile.h"
#include "RecogCtrl.h"
#include "RecogMessages.h"
#include "ResultTexts.h"
#include "TempFiles.h"
#include "TextConvert.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kIdCardKind = 4;
constexpr int kCredentialWaits = 5;
constexpr DWORD kCredentialWaitMs = 1000;

bool HasAppId(CRecogCtrl& job) {
    Lock lock(job.mutex);
    return !job.appId.empty();
}

// The configuration answer brings the credentials on NetWork's worker; without them every
// recognition would fail, so a run asks once more and gives the answer a few seconds.
void WaitForCredentials(CRecogCtrl& job) {
    if (HasAppId(job)) return;
    HttpAction::GetInstance().RequestConfig();
    for (int waited = 0; waited < kCredentialWaits && !job.StopRequested(); ++waited) {
        Sleep(kCredentialWaitMs);
        if (HasAppId(job)) return;
    }
}

// Another instance's start-up clean-up leaves it alone while this process runs.
std::wstring NewRunFolder() {
    std::wstring folder = NewStampedTempPath();
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace

bool CRecogCtrl::Start(HWND window) {
    if (!BeginRun()) return false;
    {
        Lock lock(mutex);
        texts.clear();
        codes.clear();
        // A run that is stopped writes no output: the texts it leaves are not the last output's.
        ForgetOutput();
        notifyWnd = window;
    }
    try {
        std::thread(RecognitionThreadEntry).detach();
    } catch (...) {
        EndRun();
        return false;
    }
    return true;
}

void RecognitionThreadEntry() {
    try {
        CRecogCtrl::GetInstance()->Run();
    } catch (...) {
        // Run keeps its own failures inside; nothing may leave the thread all the same.
        OutputDebugStringW(L"recognition run ended by an exception\n");
    }
}

void CRecogCtrl::Run() {
    try {
        WaitForCredentials(*this);
        int runKind;
        {
            Lock lock(mutex);
            runKind = kind;
        }
        if (runKind == kIdCardKind) {
            RecognizeIdCard();
        } else {
            RecognizeFiles();
        }
        // A stopped run is cut short: its output would lack pages, so none is written.
        if (!StopRequested()) SaveResults();
    } catch (...) {
        // Whatever was recognised stays; the window still learns that the run is over.
        OutputDebugStringW(L"recognition run failed by an exception\n");
    }
    HWND window;
    int doneKind;
    {
        Lock lock(mutex);
        window = notifyWnd;
        doneKind = kind;
        // Ended before the message, so that the window may start the next run as soon as it
        // hears of this one's end.
        EndRun();
    }
    PostMessageW(window, WM_RECOG_DONE, 0, static_cast<LPARAM>(doneKind));
}

void CRecogCtrl::RecognizeIdCard() {
    auto ocr = CBaiduOCR::GetInstance();
    std::wstring front, back;
    int runKind;
    {
        Lock lock(mutex);
        front = frontImage;
        back = backImage;
        runKind = kind;
    }
    // One record for both sides: the text lists the fields of both.
    IdCardResult card;
    PostProgress(0, 1, 1);
    const int frontCode = RetryWhileRateLimited([&] { return ocr->RecognizeIdCard(front, false, card); });
    {
        Lock lock(mutex);
        codes.push_back(frontCode != 0 ? frontCode : card.frontStatus);
    }
    if (StopRequested()) return;
    PostProgress(1, 1, 1);
    const int backCode = RetryWhileRateLimited([&] { return ocr->RecognizeIdCard(back, true, card); });
    if (backCode == 0) CountConversion(runKind);
    std::string text;
    FormatFieldMap(card.fields, text);
    Lock lock(mutex);
    codes.push_back(backCode != 0 ? backCode : card.backStatus);
    texts.push_back(Utf8ToWide(text));
}

void CRecogCtrl::RecognizeFiles() {
    std::wstring previousFolder;
    {
        Lock lock(mutex);
        previousFolder = tempDir;
    }
    if (!previousFolder.empty()) DeleteDirTree(previousFolder.c_str());
    const std::wstring runFolder = NewRunFolder();
    {
        Lock lock(mutex);
        tempDir = runFolder;
    }
    std::vector<std::wstring> pageFolderNames;
    for (int index = 0; index < GetFileCount() && !StopRequested(); ++index) {
        const std::wstring file = GetFile(index);
        if (!HasPdfSignature(file)) {
            PostProgress(index, 1, 1);
            RecognizeImage(file, index, 1, 1);
            continue;
        }
        // Each PDF gets a folder of its own, named from a safe form of its file name.
        const std::wstring name = MakePageFolderName(file, pageFolderNames);
        pageFolderNames.push_back(name);
        const std::wstring pageDir = runFolder + L"\\" + name;
        CreateDirectoryW(pageDir.c_str(), nullptr);
        UniqueDc dc(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
        RecognizePdf(index, pageDir, dc.get());
    }
}

void CRecogCtrl::RecordFailure(const ProgressItem& item, int code) {
    Lock lock(mutex);
    items.push_back(item);
    texts.emplace_back();
    codes.push_back(code);
}

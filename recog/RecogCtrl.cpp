/*
 * Keeps the process's single recognition job. It is built from config.ini, with a default save
 * folder on the desktop. It holds the inputs and results that a run fills, deletes the temporary
 * pictures, writes the output settings back to config.ini and passes the OCR keys on to the
 * client. Every operation takes the recursive `mutex`. BeginRun, EndRun, StopRun and EndRuns share
 * running_, ended_ and stopRequested_ to allow one run at a time. A stop reaches the OCR client
 * through the go-on check that the constructor registers.
 */
#include "RecogCtrl.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <chrono>
#include <mutex>

#include "BaiduOCR.h"
#include "ConfigFile.h"
#include "FileSystem.h"
#include "OcrStop.h"
#include "TextConvert.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr wchar_t kDefaultFolderName[] = L"\\KorvellOCR文字识别结果(Zarvo专版)";

std::wstring DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    // When the desktop cannot be found, the default folder is the bare folder name, starting with
    // its backslash.
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, TRUE)) return std::wstring();
    return path;
}

// Once a run is asked to stop, not one more picture goes to the OCR service.
bool RunGoesOn() { return !CRecogCtrl::GetInstance()->StopRequested(); }

}  // namespace

// defaultSaveDir is filled in the initializer list, before the body runs, because LoadConfig falls
// back on it when no SavePath is stored.
CRecogCtrl::CRecogCtrl() : defaultSaveDir(DesktopFolder() + kDefaultFolderName) {
    LoadConfig();
    SetOcrGoOnCheck(&RunGoesOn);
}

std::shared_ptr<CRecogCtrl> CRecogCtrl::GetInstance() {
    // The first caller may be the UI thread, the worker or NetWork's worker: a function-local
    // static makes exactly one job whichever comes first.
    static const std::shared_ptr<CRecogCtrl> instance(new CRecogCtrl());
    return instance;
}

void CRecogCtrl::Clear() {
    Lock lock(mutex);
    DeleteTemporaryInput();
    files.clear();
    items.clear();
    frontImage.clear();
    backImage.clear();
    texts.clear();
    codes.clear();
    // ForgetOutput takes `mutex` again, which the recursive mutex allows.
    ForgetOutput();
}

void CRecogCtrl::ForgetOutput() {
    Lock lock(mutex);
    outputTarget.clear();
    outputPath.clear();
    unsavedPath.clear();
    unsavedCause = OutputFailure::kNone;
}

void CRecogCtrl::AddFiles(const std::vector<std::wstring>& paths) {
    Lock lock(mutex);
    files.insert(files.end(), paths.begin(), paths.end());
}

void CRecogCtrl::AddTemporaryInput(const std::wstring& path) {
    Lock lock(mutex);
    // Only one temporary input is tracked: the previous one is deleted from disk before this path
    // takes its place.
    DeleteTemporaryInput();
    files.push_back(path);
    temporaryInput_ = path;
}

void CRecogCtrl::DeleteTemporaryInput() {
    Lock lock(mutex);
    if (temporaryInput_.empty()) return;
    DeleteFileW(temporaryInput_.c_str());
    temporaryInput_.clear();
}

void CRecogCtrl::DeleteRunPictures() {
    Lock lock(mutex);
    DeleteTemporaryInput();
    // An empty tempDir means no run made a page folder; otherwise the folder goes with all its
    // page pictures.
    if (tempDir.empty()) return;
    DeleteDirTree(tempDir.c_str());
    tempDir.clear();
}

void CRecogCtrl::SetIdCardImage(const std::wstring& path, bool back) {
    Lock lock(mutex);
    // Unlike Clear, this leaves the other side's picture alone, so setting the back keeps the
    // front chosen before.
    DeleteTemporaryInput();
    files.clear();
    items.clear();
    texts.clear();
    codes.clear();
    ForgetOutput();
    (back ? backImage : frontImage) = path;
}

int CRecogCtrl::GetFileCount() {
    Lock lock(mutex);
    return static_cast<int>(files.size());
}

std::wstring CRecogCtrl::GetFile(int index) {
    Lock lock(mutex);
    if (index < 0 || static_cast<size_t>(index) >= files.size()) return std::wstring();
    return files[index];
}

bool CRecogCtrl::GetItem(int index, ProgressItem& item) {
    Lock lock(mutex);
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
    item = items[index];
    return true;
}

void CRecogCtrl::SetOcrKeys(const std::string& newAppId, const std::string& newApiKey,
                            const std::string& newSecretKey) {
    // One answer's keys at a time, so that the client and the job never hold different ones.
    static std::mutex applying;
    std::lock_guard<std::mutex> one(applying);
    // The client first (rebuilt, it drops its cached token): whoever sees the job's new keys
    // finds the client using them too.
    ::SetOcrKeys(newAppId, newApiKey, newSecretKey);
    Lock lock(mutex);
    appId = newAppId;
    apiKey = newApiKey;
    secretKey = newSecretKey;
}

void CRecogCtrl::LoadConfig() {
    Lock lock(mutex);
    // Without stored values, the default folder is used and outType is 1 (.doc).
    isDefaultSaveDir = ReadConfigInt(L"IsNormalSavePath", 1) != 0;
    std::wstring stored = ReadConfigString(L"SavePath");
    saveDir = stored.empty() ? defaultSaveDir : stored;
    outType = ReadConfigInt(L"outType", 1);
}

int CRecogCtrl::SetSaveDir(bool useDefault, const std::wstring& folder) {
    Lock lock(mutex);
    std::wstring candidate = useDefault ? defaultSaveDir : folder;
    // Drops one trailing backslash: "C:\out\" becomes "C:\out". An empty candidate leaves saveDir
    // as it is, and only the flag is written.
    if (!candidate.empty() && candidate.back() == L'\\') candidate.pop_back();
    const bool changed = !candidate.empty() && candidate != saveDir;
    // MakeDirs also accepts a file of that name: only a folder can take the output.
    if (changed && !(MakeDirs(candidate.c_str()) && PathIsDirectoryW(candidate.c_str()))) return kSaveFolderNotMade;
    isDefaultSaveDir = useDefault;
    bool stored = WriteConfigString(L"IsNormalSavePath", useDefault ? L"1" : L"0");
    if (changed) {
        saveDir = candidate;
        // The write comes before `&& stored`, so it happens even when the flag's write failed.
        stored = WriteConfigString(L"SavePath", saveDir) && stored;
    }
    return stored ? kSettingSaved : kSettingNotStored;
}

int CRecogCtrl::SetOutType(int type) {
    Lock lock(mutex);
    outType = type;
    return WriteConfigString(L"outType", Int64ToWString(type)) ? kSettingSaved : kSettingNotStored;
}

bool CRecogCtrl::BeginRun() {
    Lock lock(mutex);
    // ended_ is never reset, so after EndRuns every later run is refused.
    if (running_ || ended_) return false;
    running_ = true;
    // Clears a stop left from an earlier run, so it cannot cancel this one.
    stopRequested_ = false;
    return true;
}

void CRecogCtrl::EndRun() {
    {
        Lock lock(mutex);
        running_ = false;
    }
    // The notification wakes a StopRun waiting for running_ to turn false.
    runEnded_.notify_all();
}

void CRecogCtrl::EndRuns() {
    Lock lock(mutex);
    ended_ = true;
    stopRequested_ = true;
}

bool CRecogCtrl::StopRun(unsigned timeoutMs) {
    std::unique_lock<std::recursive_mutex> lock(mutex);
    // With no run going, nothing is set, so the next run does not start stopped.
    if (!running_) return true;
    stopRequested_ = true;
    // wait_for releases the recursive mutex only once, so a caller already holding it would keep
    // the worker from EndRun until the timeout. Returns false when the run is still going at the
    // timeout.
    return runEnded_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !running_; });
}

#pragma once
// The one recognition job of the process: what a run works on, what it produced, the output
// settings kept in config.ini, the OCR credentials and the main window's page state.
//
// The windows, the recognition worker and NetWork's worker all use the job. `mutex` guards every
// field: the job's own operations take it themselves, and code that reads or writes the fields
// directly holds it meanwhile (it is recursive, so such code may call the operations too).
// Nobody holds it while waiting for anything slow.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Result codes that a run records itself, beside those of the OCR client (BaiduOCR.h). Each comes
// with an item, like a picture that failed, so that the failed-files report names it:
// a PDF input that cannot be taken (damaged, needs a password, has no pages, no JPEG encoder):
// one item {the PDF's path, page 1 of 1} with an empty text;
constexpr int kPdfNotOpened = 990002;
// a PDF page that cannot be drawn or saved: one item {the page picture's path, that page of the
// count} with an empty text. The pages after it are not tried.
constexpr int kPdfPageFailed = 990003;
// The same item for a PDF page stopped at its time budget, for one with CJK text for which no
// font was found (drawn, it would show wrong glyphs), or for one stopped at its memory bound.
// They concern the page alone: the pages after it are tried.
constexpr int kPdfPageTimedOut = 990004;
constexpr int kPdfPageFontMissing = 990005;
constexpr int kPdfPageMemoryExceeded = 990006;

// Results of the settings' changes (SetSaveDir, SetOutType).
constexpr int kSettingSaved = 0;
constexpr int kSaveFolderNotMade = 1;  // the folder cannot be made: nothing changed
constexpr int kSettingNotStored = 2;   // config.ini cannot be written: the change lasts until the program ends

// Why the last write of the output failed.
enum class OutputFailure {
    kNone,
    kNotWritten,  // the file could not be written there (the folder, a read-only file)
    kHeldOpen,    // another program holds the file open (a word processor showing it)
    kNoDocument,  // the converter is missing, could not start or failed: no document was made
};

// One recognised picture or rendered PDF page.
struct ProgressItem {
    std::wstring path;  // the picture that was sent: the input itself or a page's JPEG file
    int fileIndex = 0;  // index of the input in `files`, from 0
    int page = 1;       // from 1; 1 for a picture
    int pageCount = 1;  // pages of the input; 1 for a picture
};

class CRecogCtrl {
public:
    static std::shared_ptr<CRecogCtrl> GetInstance();
    virtual ~CRecogCtrl() = default;
    CRecogCtrl(const CRecogCtrl&) = delete;
    CRecogCtrl& operator=(const CRecogCtrl&) = delete;

    // Empties the inputs and results; kind, page state, settings and credentials stay. A
    // temporary input goes with the inputs.
    void Clear();
    void AddFiles(const std::vector<std::wstring>& paths);
    // Adds a picture that the program made for this job alone (a screenshot). It stays while the
    // results may be compared with it and is deleted when the inputs are replaced
    // (Clear, SetIdCardImage) or by DeleteRunPictures.
    void AddTemporaryInput(const std::wstring& path);
    // Deletes what runs left in the temporary folder: the last run's folder with its page
    // pictures, and the temporary input. For the program's end, once no run is going.
    void DeleteRunPictures();
    // Prepares an ID-card run: empties the inputs and results, then stores one side's picture.
    void SetIdCardImage(const std::wstring& path, bool back);
    int GetFileCount();
    // Both copy, so that no caller keeps a reference into a list that a run may grow: GetFile
    // gives "" and GetItem false for an index outside the list.
    std::wstring GetFile(int index);
    bool GetItem(int index, ProgressItem& item);

    // Keeps the credentials from the web service's configuration and hands them to the OCR client.
    void SetOcrKeys(const std::string& newAppId, const std::string& newApiKey, const std::string& newSecretKey);
    // Both store the change in config.ini too. SetSaveDir makes the folder (without its trailing
    // backslash; the default one when useDefault) and changes nothing when that fails.
    int SetSaveDir(bool useDefault, const std::wstring& folder);
    int SetOutType(int type);
    void LoadConfig();

    // The recognition kind's label for dated output names; "" for kinds without one.
    std::wstring KindLabel();

    // Chooses the output file's name in the save folder (`outputTarget`) and writes the texts
    // into it, as WriteOutput; a run that had simply nothing to write into an existing folder
    // leaves `unsavedPath` empty all the same.
    bool SaveResults();
    // Writes the texts into `outputTarget` again. Written: `outputPath` names the file and
    // `unsavedPath` is empty. Not written: false, `outputPath` empty (no history entry may name
    // a file that lacks the texts) and `unsavedPath` names the target, which stays for the next
    // try. False with nothing changed when no target was chosen. Calls are serialised; the
    // converter runs without `mutex` held.
    bool WriteOutput();

    // Starts a run over the prepared inputs (Clear and AddFiles, or SetIdCardImage for each side)
    // on a worker thread of its own and returns at once; window receives the run's messages
    // (RecogMessages.h). False, with nothing changed, when a run is already going, runs have
    // ended (EndRuns) or no thread could be started. Empties texts and codes and forgets the last
    // output.
    bool Start(HWND window);
    // The whole run, on the worker thread: recognition of every input, the output, WM_RECOG_DONE.
    void Run();
    // Recognises every page of the PDF files[fileIndex] through JPEG files in pageDir (an existing
    // folder), dc: a display device context. True when at least one page picture was saved.
    bool RecognizePdf(int fileIndex, const std::wstring& pageDir, HDC dc);

    // One run at a time: false when a run is already going, or once runs have ended (EndRuns).
    // The worker ends its run with EndRun.
    bool BeginRun();
    void EndRun();
    // Asks a run that is going to end, its OCR request under way included, and waits at most
    // timeoutMs for its end; true when no run is going any more. A run asked to stop before its
    // output writes none (an output being written is finished) and still posts WM_RECOG_DONE.
    // Not to be called while holding `mutex`.
    bool StopRun(unsigned timeoutMs);
    // For the program's end: asks the run that is going (if any) to stop, as StopRun does but
    // without waiting, and refuses every later run, so that nothing more goes to the OCR service
    // whatever starts one afterwards. StopRun still waits for the run's end.
    void EndRuns();
    // True when the run that is going has been asked to stop, and for good once runs have ended.
    bool StopRequested() const { return stopRequested_.load(); }

    std::recursive_mutex mutex;

    int kind = 0;     // the recognition kind, 0 to 10
    int subMode = 0;  // the main window's page state: 0 adding, 1 recognizing, 2 result, 3 history
    std::wstring frontImage;
    std::wstring backImage;
    std::vector<std::wstring> texts;  // one per recognised picture or page; one for an ID card
    std::vector<int> codes;           // parallel to texts; front and back for an ID card
    bool isDefaultSaveDir = true;
    std::wstring defaultSaveDir;
    std::wstring saveDir;  // without a trailing backslash
    int outType = 1;       // 0 .txt, 1 .doc, 2 .docx
    std::vector<std::wstring> files;
    std::vector<ProgressItem> items;  // parallel to texts and codes
    HWND notifyWnd = nullptr;
    std::string appId;
    std::string apiKey;
    std::string secretKey;
    std::wstring tempDir;
    std::wstring outputTarget;  // where the output of the last run goes; "" until one was chosen
    std::wstring outputPath;    // outputTarget once the last write made it; "" otherwise
    std::wstring unsavedPath;   // outputTarget when the last write failed; "" otherwise
    OutputFailure unsavedCause = OutputFailure::kNone;  // why, while unsavedPath is set

private:
    CRecogCtrl();
    bool WriteOutputSerialised();
    void RecognizeIdCard();
    void RecognizeFiles();
    // Appends an item with an empty text and the code, for an input or page that never reached
    // the OCR client.
    void RecordFailure(const ProgressItem& item, int code);
    void DeleteTemporaryInput();
    // Forgets the last output: its target, its file and its failure.
    void ForgetOutput();

    std::mutex outputMutex_;  // held for a whole output; taken before `mutex`, never while holding it
    bool running_ = false;
    bool ended_ = false;  // EndRuns was called: no run begins any more
    std::condition_variable_any runEnded_;  // with `mutex`: running_ became false
    std::atomic<bool> stopRequested_{false};
    std::wstring temporaryInput_;
};

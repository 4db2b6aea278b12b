#pragma once
// Shared steps of the recognition-run tests: a run started on a message-only window and followed
// to its end, pictures and PDFs for its inputs, and what the stand-ins saw of it.
#include <json/json.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageWindow.h"
#include "RecogCtrl.h"
#include "RecogMessages.h"

namespace runtest {

struct Progress {
    int fileIndex, page, pageCount;
    bool operator==(const Progress& other) const {
        return fileIndex == other.fileIndex && page == other.page && pageCount == other.pageCount;
    }
};

struct RunRecord {
    bool started = false;
    bool done = false;
    LPARAM doneKind = -1;
    std::vector<Progress> progress;  // in the order posted
    ULONGLONG milliseconds = 0;      // from the start to the end message
};

class JobRunner {
public:
    // Starts a run of the job as prepared and follows it to WM_RECOG_DONE (bounded wait).
    // onProgress sees each record as it arrives, while the run goes on.
    RunRecord Run(const std::function<void(const Progress&)>& onProgress = nullptr, DWORD timeoutMs = 60000);
    HWND Window() const { return window_.Handle(); }

private:
    MessageWindow window_;
};

// Resets the stand-ins and gives the job the credentials anew: a token cached from before the
// reset would be refused once and asked for again, which would show in the request counts.
bool ResetWithCredentials();

// Prepares a picture or PDF run: kind, then Clear and AddFiles.
void Prepare(int kind, const std::vector<std::wstring>& files);

// A picture of printed lines in the work folder, made once per name.
std::wstring Picture(const std::wstring& name);

// The text of the OCR stand-in's default plain-text answer, and a scripted answer of one line.
std::wstring DefaultText();
Json::Value OneLineAnswer(const std::string& line, double delaySeconds = 0);

// Gives the user an id of the running test's own, "<prefix>-<test name>", and returns it. A
// conversion statistic that an earlier test's run queued may reach the stand-in only after this
// test's reset: ConvertStatistics tells it apart by its user id.
std::string UseTestUid(const std::string& prefix);
// Conversion statistics of the present user id that reached the web stand-in, as (cnv_type,
// user_id): waits until at least expected have arrived (bounded), then a little longer for any
// extra.
std::vector<std::pair<std::string, std::string>> ConvertStatistics(std::size_t expected);
// How many requests of a route (one of the OCR service's endpoints) the OCR stand-in received.
std::size_t OcrRequests(const std::string& endpoint);
// Requests of the web stand-in of the given "type".
std::size_t WebRequests(const std::string& type);

// The output file's bytes as the .txt writer writes the text.
std::string TxtBytes(const std::wstring& text);
std::string FileBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
std::wstring Joined(const std::vector<std::wstring>& texts);
// The part of a path after its last backslash.
std::wstring FileName(const std::wstring& path);

}  // namespace runtest

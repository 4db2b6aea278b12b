#include "RecogRunSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FileHandle.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TestPictures.h"
#include "TextFile.h"
#include "User.h"

namespace runtest {

namespace {

// Returns the digit's value, 0 to 15, or -1 for any other character, so a caller can check both
// digits before it decodes.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decodes a '%' only when two hex digits follow, so "%4" at the end or "%zz" is kept as
        // written; for example, "a%2Bb" gives 2*16+11 = 43, '+', so the result is "a+b". A '+' is
        // not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> QueryPairs(const std::string& query) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // The "<=" lets a trailing empty segment be read. A segment without '=' is dropped, and for a
    // duplicate key the later value wins.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) pairs[Unescaped(pair.substr(0, equals))] = Unescaped(pair.substr(equals + 1));
        // After the last segment start passes the size, which ends the loop.
        start = end + 1;
    }
    return pairs;
}

std::vector<std::map<std::string, std::string>> WebQueries(const std::string& type) {
    std::vector<std::map<std::string, std::string>> found;
    for (const Json::Value& entry : standin::Log("web")) {
        auto pairs = QueryPairs(entry["query"].asString());
        // Keeps only the queries whose class is System and whose type matches; the lookups add
        // empty entries to this copy only.
        if (pairs["class"] == "System" && pairs["type"] == type) found.push_back(pairs);
    }
    return found;
}

}  // namespace

// Progress is polled in 20 ms waits. The end message is checked with no wait only when no progress
// is pending, so every record is taken before the run counts as done.
RunRecord JobRunner::Run(const std::function<void(const Progress&)>& onProgress, DWORD timeoutMs) {
    RunRecord record;
    const ULONGLONG started = GetTickCount64();
    record.started = CRecogCtrl::GetInstance()->Start(window_.Handle());
    // A refused start returns started and done as false and milliseconds as 0.
    if (!record.started) return record;
    const ULONGLONG end = started + timeoutMs;
    while (GetTickCount64() < end) {
        PostedMessage posted;
        if (window_.WaitFor(WM_RECOG_PROGRESS, 20, posted)) {
            // The receiver owns each posted payload, and the unique_ptr frees it once its fields
            // are copied.
            std::unique_ptr<RecogProgress> payload(reinterpret_cast<RecogProgress*>(posted.lParam));
            EXPECT_EQ(posted.wParam, 0u);
            record.progress.push_back(Progress{payload->fileIndex, payload->page, payload->pageCount});
            if (onProgress) onProgress(record.progress.back());
            continue;
        }
        // The end message comes after every progress record, so none is left behind it.
        if (window_.WaitFor(WM_RECOG_DONE, 0, posted)) {
            record.done = true;
            record.doneKind = posted.lParam;
            EXPECT_EQ(posted.wParam, 0u);
            break;
        }
    }
    // On a timeout done stays false and milliseconds is about timeoutMs.
    record.milliseconds = GetTickCount64() - started;
    return record;
}

bool ResetWithCredentials() {
    if (!standin::Reset()) return false;
    CRecogCtrl::GetInstance()->SetOcrKeys("A1", "K1", "S1");
    return true;
}

void Prepare(int kind, const std::vector<std::wstring>& files) {
    auto job = CRecogCtrl::GetInstance();
    // Clearing first keeps an earlier run's files out of this job.
    job->Clear();
    job->AddFiles(files);
    std::lock_guard<std::recursive_mutex> lock(job->mutex);
    // kind is written under the job's recursive mutex.
    job->kind = kind;
}

// Makes a 120 by 80 picture only when none exists. Only a lowercase ".jpg" ending gives a JPEG, so
// "b.JPG" would be a PNG.
std::wstring Picture(const std::wstring& name) {
    const std::wstring path = testenv::WorkDir() + L"\\" + name;
    if (!Exists(path)) {
        const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, L".jpg") == 0;
        EXPECT_TRUE(testpictures::MakePicture(
            path, jpeg ? testpictures::PictureKind::Jpeg : testpictures::PictureKind::Png, 120, 80));
    }
    return path;
}

std::wstring DefaultText() { return L"第一行文字\nSecond line\n"; }

// The scripted answer has one words_result under "json"; "delay" is added only when it is
// positive.
Json::Value OneLineAnswer(const std::string& line, double delaySeconds) {
    Json::Value answer;
    answer["json"]["log_id"] = 1;
    answer["json"]["words_result_num"] = 1;
    answer["json"]["words_result"][0]["words"] = line;
    if (delaySeconds > 0) answer["delay"] = delaySeconds;
    return answer;
}

std::string UseTestUid(const std::string& prefix) {
    // Needs a running test, because current_test_info supplies the name.
    const std::string uid = prefix + "-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    User::GetInstance()->SetUid(uid);
    return uid;
}

std::vector<std::pair<std::string, std::string>> ConvertStatistics(std::size_t expected) {
    const std::string uid = User::GetInstance()->GetUid();
    const auto found = [&uid] {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (auto& query : WebQueries("ConvertStatistics")) {
            if (query["user_id"] == uid) pairs.emplace_back(query["cnv_type"], query["user_id"]);
        }
        return pairs;
    };
    // Polls every 20 ms for up to 10 s until expected statistics have arrived. The 300 ms sleep
    // and second read then let a late extra statistic show up as one too many.
    const ULONGLONG end = GetTickCount64() + 10000;
    while (found().size() < expected && GetTickCount64() < end) Sleep(20);
    Sleep(300);
    return found();
}

std::size_t OcrRequests(const std::string& endpoint) { return standin::Requests("ocr", "/rest/2.0/ocr/v1/" + endpoint); }

std::size_t WebRequests(const std::string& type) { return WebQueries(type).size(); }

std::string TxtBytes(const std::wstring& text) { return EncodeTextFile(text); }

std::string FileBytes(const std::wstring& path) {
    FileHandle file = OpenFile(path, L"rb");
    // A file that fails to open gives an empty string, just like an empty file.
    return file ? ReadToEnd(file.get()) : std::string();
}

// Also true for a directory.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring Joined(const std::vector<std::wstring>& texts) {
    std::wstring joined;
    for (const std::wstring& text : texts) joined += text;
    return joined;
}

// With no backslash, npos + 1 wraps to 0 and the whole path is returned; "C:\out\a.txt" gives
// "a.txt".
std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

}  // namespace runtest

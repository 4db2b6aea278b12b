// Whole runs over pictures and PDF files against the OCR and web-service stand-ins: progress,
// results, failures, retries, the output file and the conversion statistics.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "FileSystem.h"
#include "OcrApiClient.h"
#include "PdfTestSupport.h"
#include "RecogRunSupport.h"
#include "StandinControl.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TestPictures.h"
#include "TextConvert.h"
#include "User.h"

namespace {

using namespace runtest;
using Statistics = std::vector<std::pair<std::string, std::string>>;

class RecogRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pdftest::StartGdiPlus();
        auto job = CRecogCtrl::GetInstance();
        job->SetSaveDir(false, SaveDir());
        job->SetOutType(0);
    }
    void SetUp() override {
        ASSERT_TRUE(ResetWithCredentials());
        uid = UseTestUid("U7");
    }

    static std::wstring SaveDir() { return testenv::WorkDir() + L"\\out"; }
    static std::wstring OutputName() { return FileName(CRecogCtrl::GetInstance()->outputPath); }

    void ExpectItems(const std::vector<ProgressItem>& expected) {
        ASSERT_EQ(job->items.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(job->items[i].path, expected[i].path) << i;
            EXPECT_EQ(job->items[i].fileIndex, expected[i].fileIndex) << i;
            EXPECT_EQ(job->items[i].page, expected[i].page) << i;
            EXPECT_EQ(job->items[i].pageCount, expected[i].pageCount) << i;
        }
    }

    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    JobRunner runner;
    std::string uid;
};

TEST_F(RecogRun, PicturesAndAPdfGiveOneResultPerPictureAndPage) {
    const std::wstring pdf = pdftest::Fixture(L"three-pages.pdf");
    Prepare(0, {Picture(L"a.png"), Picture(L"b.jpg"), pdf});
    const RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.doneKind, 0);
    EXPECT_EQ(run.progress, (std::vector<Progress>{{0, 1, 1}, {1, 1, 1}, {2, 1, 3}, {2, 2, 3}, {2, 3, 3}}));

    EXPECT_EQ(job->codes, std::vector<int>(5, 0));
    EXPECT_EQ(job->texts, std::vector<std::wstring>(5, DefaultText()));
    // The run's page folder carries this process's id: another instance leaves it alone.
    const std::wstring own = GetTempFolder() + kTempNamePrefix + std::to_wstring(GetCurrentProcessId()) + L"-";
    EXPECT_EQ(job->tempDir.rfind(own, 0), 0u) << WideToUtf8(job->tempDir);
    const std::wstring pages = job->tempDir + L"\\three-pages\\";
    ExpectItems({{Picture(L"a.png"), 0, 1, 1},
                 {Picture(L"b.jpg"), 1, 1, 1},
                 {pages + L"1.jpg", 2, 1, 3},
                 {pages + L"2.jpg", 2, 2, 3},
                 {pages + L"3.jpg", 2, 3, 3}});
    for (const ProgressItem& item : job->items) EXPECT_TRUE(Exists(item.path)) << WideToUtf8(item.path);
    EXPECT_EQ(job->tempDir.find(L"~droXOCR"), job->tempDir.find_last_of(L'\\') + 1);

    // Three inputs: a dated name with the kind's label.
    EXPECT_TRUE(std::regex_match(OutputName(), std::wregex(L"图片识别\\d{4}年\\d\\d月\\d\\d日\\d\\d点\\d\\d分\\d\\d秒\\.txt")))
        << WideToUtf8(OutputName());
    EXPECT_EQ(FileBytes(job->outputPath), TxtBytes(Joined(job->texts)));

    EXPECT_EQ(ConvertStatistics(5), Statistics(5, {"ImageOcr", uid}));
    EXPECT_EQ(OcrRequests("general_basic"), 5u);
}

TEST_F(RecogRun, PdfsAndPagesThatFailAreRecordedLikeFailedPictures) {
    const std::wstring password = pdftest::Fixture(L"password.pdf");
    const std::wstring damaged = pdftest::Fixture(L"damaged.pdf");
    const std::wstring threePages = pdftest::Fixture(L"three-pages.pdf");
    // The first page's answer is held back while the test makes page 2's picture unwritable.
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("A")));
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("P1", 1.5)));
    Prepare(2, {password, damaged, Picture(L"a.png"), threePages});
    const RunRecord run = runner.Run([&](const Progress& progress) {
        if (progress.fileIndex == 3 && progress.page == 1) {
            std::lock_guard<std::recursive_mutex> lock(job->mutex);
            CreateDirectoryW((job->tempDir + L"\\three-pages\\2.jpg").c_str(), nullptr);
        }
    });
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.doneKind, 2);
    // A PDF that does not open posts no progress; the failed page's progress was posted.
    EXPECT_EQ(run.progress, (std::vector<Progress>{{2, 1, 1}, {3, 1, 3}, {3, 2, 3}}));

    EXPECT_EQ(job->codes, (std::vector<int>{kPdfNotOpened, kPdfNotOpened, 0, 0, kPdfPageFailed}));
    EXPECT_EQ(job->texts, (std::vector<std::wstring>{L"", L"", L"A\n", L"P1\n", L""}));
    const std::wstring pages = job->tempDir + L"\\three-pages\\";
    ExpectItems({{password, 0, 1, 1},
                 {damaged, 1, 1, 1},
                 {Picture(L"a.png"), 2, 1, 1},
                 {pages + L"1.jpg", 3, 1, 3},
                 {pages + L"2.jpg", 3, 2, 3}});
    EXPECT_FALSE(Exists(pages + L"3.jpg")) << "pages after a failed page are not tried";

    // A PDF run has no label: the dated name begins with the year.
    EXPECT_TRUE(std::regex_match(OutputName(), std::wregex(L"\\d{4}年.*\\.txt"))) << WideToUtf8(OutputName());
    EXPECT_EQ(FileBytes(job->outputPath), TxtBytes(L"A\nP1\n"));
    EXPECT_EQ(ConvertStatistics(2), Statistics(2, {"", uid}));
    EXPECT_EQ(OcrRequests("general_basic"), 2u);
}

// A page of the document that cannot be loaded (here a place in its page tree that holds no page)
// fails on its own, like a page past its budget: the pages after it are recognised.
TEST_F(RecogRun, APageThatCannotBeLoadedFailsAndThePagesAfterItAreRecognised) {
    Prepare(2, {pdftest::Fixture(L"tree-broken-kids.pdf")});
    const RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.progress, (std::vector<Progress>{{0, 1, 7}, {0, 2, 7}, {0, 3, 7}, {0, 4, 7}, {0, 5, 7}, {0, 6, 7},
                                                   {0, 7, 7}}));
    EXPECT_EQ(job->codes, (std::vector<int>{0, kPdfPageFailed, 0, kPdfPageFailed, 0, kPdfPageFailed, 0}));
    EXPECT_EQ(OcrRequests("general_basic"), 4u);
}

// Such pages fail on their own: the pages and inputs after them are recognised.
TEST_F(RecogRun, PagesPastTheirTimeBudgetOrMemoryBoundOrWithoutACjkFontFailAndTheRunGoesOn) {
    const std::wstring tiling = pdftest::Fixture(L"fine-tiling.pdf");
    const std::wstring korean = pdftest::Fixture(L"cjk-korea1.pdf");
    const std::wstring groups = pdftest::Fixture(L"nested-groups.pdf");  // 12 groups of 61 MiB, one in another
    Prepare(2, {tiling, korean, groups, Picture(L"a.png")});
    const RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.progress, (std::vector<Progress>{{0, 1, 2}, {0, 2, 2}, {1, 1, 1}, {2, 1, 2}, {2, 2, 2}, {3, 1, 1}}));
    EXPECT_EQ(job->codes, (std::vector<int>{kPdfPageTimedOut, 0, kPdfPageFontMissing, kPdfPageMemoryExceeded, 0, 0}));
    EXPECT_EQ(job->texts,
              (std::vector<std::wstring>{L"", DefaultText(), L"", L"", DefaultText(), DefaultText()}));
    const std::wstring tilingPages = job->tempDir + L"\\fine-tiling\\";
    const std::wstring groupPages = job->tempDir + L"\\nested-groups\\";
    ExpectItems({{tilingPages + L"1.jpg", 0, 1, 2},
                 {tilingPages + L"2.jpg", 0, 2, 2},
                 {job->tempDir + L"\\cjk-korea1\\1.jpg", 1, 1, 1},
                 {groupPages + L"1.jpg", 2, 1, 2},
                 {groupPages + L"2.jpg", 2, 2, 2},
                 {Picture(L"a.png"), 3, 1, 1}});
    EXPECT_FALSE(Exists(tilingPages + L"1.jpg"));
    EXPECT_FALSE(Exists(groupPages + L"1.jpg"));
    EXPECT_EQ(OcrRequests("general_basic"), 3u);
}

TEST_F(RecogRun, RateLimitedRecognitionsAreTriedThreeTimesASecondApart) {
    Json::Value limited;
    limited["json"]["error_code"] = 18;
    limited["json"]["error_msg"] = "Open api qps request limit reached";
    // The first picture is refused three times, the second once.
    Json::Value answers(Json::arrayValue);
    for (int i = 0; i < 4; ++i) answers.append(limited);
    ASSERT_TRUE(standin::Script("ocr", "general_basic", answers));
    Prepare(0, {Picture(L"a.png"), Picture(L"b.jpg")});
    const RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(job->codes, (std::vector<int>{18, 0}));
    EXPECT_EQ(job->texts, (std::vector<std::wstring>{L"", DefaultText()}));
    EXPECT_EQ(OcrRequests("general_basic"), 5u);
    EXPECT_GE(run.milliseconds, 2900u) << "three waits of a second";
    EXPECT_EQ(ConvertStatistics(1), Statistics(1, {"ImageOcr", uid}));
}

// The base64 picture of each recognition the OCR stand-in received, in order.
std::vector<std::string> SentPictures() {
    std::vector<std::string> pictures;
    for (const Json::Value& entry : standin::Log("ocr")) {
        const std::string body = entry["body"].asString();
        const size_t start = body.find("image=");
        if (entry["method"].asString() != "POST" || start == std::string::npos) continue;
        std::string picture = body.substr(start + 6, body.find('&', start) - start - 6);
        for (const auto& escape : {std::make_pair("%2B", "+"), std::make_pair("%2F", "/"), std::make_pair("%3D", "=")}) {
            for (size_t at; (at = picture.find(escape.first)) != std::string::npos;) picture.replace(at, 3, escape.second);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

// A picture whose name the narrow code page lacks is read under its own name, never as a
// look-alike of it ("m2" for "m²", "\xFFE5" for "\x00A5") that may exist beside it.
TEST_F(RecogRun, APictureIsReadUnderItsOwnName) {
    const std::wstring folder = testenv::WorkDir() + L"\\lookalikes\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    struct Case {
        const wchar_t* chosen;
        const wchar_t* lookalike;
    } cases[] = {{L"m\x00B2.jpg", L"m2.jpg"}, {L"\x00A5 5.jpg", L"\xFFE5 5.jpg"}, {L"\x00A3.jpg", L"\xFFE1.jpg"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(testpictures::MakePicture(folder + c.chosen, testpictures::PictureKind::Jpeg, 60, 40));
        ASSERT_TRUE(testpictures::MakePicture(folder + c.lookalike, testpictures::PictureKind::Jpeg, 90, 30, true));
        const std::string chosen = FileBytes(folder + c.chosen);
        const size_t sentBefore = SentPictures().size();
        Prepare(0, {folder + c.chosen});
        ASSERT_TRUE(runner.Run().done);
        EXPECT_EQ(job->codes, std::vector<int>{0}) << WideToUtf8(c.chosen);
        const std::vector<std::string> sent = SentPictures();
        ASSERT_EQ(sent.size(), sentBefore + 1) << WideToUtf8(c.chosen);
        EXPECT_TRUE(sent.back() == Base64Encode(reinterpret_cast<const unsigned char*>(chosen.data()), chosen.size()))
            << "the picture sent for " << WideToUtf8(c.chosen) << " is another one";
    }
}

TEST_F(RecogRun, OneRunAtATime) {
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("slow", 1.5)));
    Prepare(0, {Picture(L"a.png")});
    MessageWindow other;
    bool refused = false;
    const RunRecord run = runner.Run([&](const Progress&) { refused = !job->Start(other.Handle()); });
    ASSERT_TRUE(run.done);
    EXPECT_TRUE(refused) << "a start while a run is going is refused";
    EXPECT_EQ(job->texts, std::vector<std::wstring>{L"slow\n"}) << "the refused start changed nothing";
    EXPECT_TRUE(other.Collect(WM_RECOG_DONE, 200).empty());
    EXPECT_EQ(OcrRequests("general_basic"), 1u);

    // Once the end message has come, the next run starts.
    Prepare(0, {Picture(L"a.png")});
    EXPECT_TRUE(runner.Run().done);
}

TEST_F(RecogRun, AStoppedRunEndsItsCurrentPageAndWritesNoOutput) {
    // Page 1's answer is slow: the stop comes while it is awaited.
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("P1", 1.5)));
    Prepare(2, {pdftest::Fixture(L"three-pages.pdf"), Picture(L"a.png")});
    bool stopped = false;
    ULONGLONG waited = 0;
    const RunRecord run = runner.Run([&](const Progress& progress) {
        if (progress.page != 1) return;
        // The page's picture is on its way: its answer is awaited.
        const ULONGLONG sent = GetTickCount64() + 10000;
        while (OcrRequests("general_basic") < 1 && GetTickCount64() < sent) Sleep(10);
        const ULONGLONG start = GetTickCount64();
        stopped = job->StopRun(10000);
        waited = GetTickCount64() - start;
    });
    ASSERT_TRUE(run.done) << "the end message still comes";
    EXPECT_TRUE(stopped);
    EXPECT_LT(waited, 1300u) << "the request under way is ended, not awaited";
    EXPECT_EQ(run.progress, (std::vector<Progress>{{0, 1, 3}}));
    EXPECT_EQ(job->texts, std::vector<std::wstring>{L""});
    EXPECT_EQ(job->codes, std::vector<int>{-CURLE_ABORTED_BY_CALLBACK});
    EXPECT_EQ(OcrRequests("general_basic"), 1u);
    EXPECT_EQ(job->outputPath, L"");
    EXPECT_FALSE(Exists(SaveDir() + L"\\three-pages.txt"));

    // The next run is not stopped by the old request.
    Prepare(0, {Picture(L"a.png")});
    ASSERT_TRUE(runner.Run().done);
    EXPECT_EQ(job->codes, std::vector<int>{0});
    EXPECT_TRUE(Exists(job->outputPath));
}

// Asked to stop while it still waits for what its first upload needs (the service's token, or
// the credentials of the configuration answer) or for the first upload's answer: the stop ends
// the wait at once, and no picture is sent afterwards.
TEST_F(RecogRun, AStopWhileTheFirstUploadWaitsSendsNoPicture) {
    Json::Value slowToken;
    slowToken["json"]["access_token"] = "T1";
    slowToken["json"]["expires_in"] = 2592000;
    slowToken["delay"] = 1.5;
    Json::Value slowConfig;
    slowConfig["json"]["success"] = false;
    slowConfig["delay"] = 3;
    const struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* endpoint;
        std::function<bool()> waiting;  // the run waits now
        std::size_t sentBeforeTheStop;
        DWORD watchedAfterTheStopMs;  // nothing reaches the service in that time
    } cases[] = {
        {"a picture waiting for its token",
         [&] {
             ASSERT_TRUE(standin::Script("ocr", "token", slowToken));
             Prepare(0, {Picture(L"a.png")});
         },
         "general_basic", [] { return standin::Requests("ocr", "/oauth/2.0/token") >= 1; }, 0, 500},
        {"an ID card waiting for the configuration",
         [&] {
             ASSERT_TRUE(standin::Script("web", "System.GetConfig", slowConfig));
             job->SetOcrKeys("", "", "");
             job->SetIdCardImage(Picture(L"a.png"), false);
             job->SetIdCardImage(Picture(L"a.png"), true);
             std::lock_guard<std::recursive_mutex> lock(job->mutex);
             job->kind = 4;
         },
         "idcard", [] { return WebRequests("GetConfig") >= 1; }, 0, 500},
        // On the connection kept from the token request: libcurl would send the picture again
        // on a fresh one after the reset.
        {"a picture whose upload the service holds, then resets",
         [&] {
             ASSERT_TRUE(standin::Script("ocr", "general_basic", standin::ParseJson(R"([{"fault": "reset", "delay": 6}])")));
             Prepare(0, {Picture(L"a.png")});
         },
         "general_basic", [] { return OcrRequests("general_basic") >= 1; }, 1, 7000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResetWithCredentials());
        c.prepare();
        MessageWindow window;
        ASSERT_TRUE(job->Start(window.Handle()));
        const ULONGLONG end = GetTickCount64() + 10000;
        while (!c.waiting() && GetTickCount64() < end) Sleep(20);
        ASSERT_TRUE(c.waiting());
        const ULONGLONG stopAsked = GetTickCount64();
        EXPECT_TRUE(job->StopRun(15000));
        EXPECT_LT(GetTickCount64() - stopAsked, 2500u) << "the stop reaches the request under way";
        PostedMessage done;
        EXPECT_TRUE(window.WaitFor(WM_RECOG_DONE, 5000, done));
        for (const PostedMessage& progress : window.Collect(WM_RECOG_PROGRESS, 0))
            delete reinterpret_cast<RecogProgress*>(progress.lParam);
        const ULONGLONG watched = GetTickCount64() - stopAsked;
        if (watched < c.watchedAfterTheStopMs) Sleep(static_cast<DWORD>(c.watchedAfterTheStopMs - watched));
        EXPECT_EQ(OcrRequests(c.endpoint), c.sentBeforeTheStop);
        EXPECT_EQ(job->codes, std::vector<int>(job->codes.size(), -CURLE_ABORTED_BY_CALLBACK)) << "none succeeded";
    }
}

TEST_F(RecogRun, ARunWhoseWindowIsGoneStillEnds) {
    HWND gone;
    {
        MessageWindow window;
        gone = window.Handle();
    }
    Prepare(0, {Picture(L"a.png"), pdftest::Fixture(L"three-pages.pdf")});
    ASSERT_TRUE(job->Start(gone));
    // Its progress records are freed, not posted; the run ends all the same.
    const ULONGLONG end = GetTickCount64() + 30000;
    RunRecord next;
    while (!(next = runner.Run()).started && GetTickCount64() < end) Sleep(50);
    EXPECT_TRUE(next.done);
}

}  // namespace

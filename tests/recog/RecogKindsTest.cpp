// Runs of the ID-card, card, licence, invoice, screenshot and picture-to-document kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "DocumentReader.h"
#include "PdfTestSupport.h"
#include "RecogRunSupport.h"
#include "StandinControl.h"
#include "TempFiles.h"
#include "TestPictures.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "User.h"

namespace {

using namespace runtest;
using Statistics = std::vector<std::pair<std::string, std::string>>;

class RecogKinds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pdftest::StartGdiPlus();
        auto job = CRecogCtrl::GetInstance();
        job->SetSaveDir(false, testenv::WorkDir() + L"\\kinds");
        job->SetOutType(0);
    }
    void SetUp() override {
        ASSERT_TRUE(ResetWithCredentials());
        uid = UseTestUid("U8");
    }

    // GetInstance returns one job for the process, so this is the same job that SetUpTestSuite set
    // up.
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    JobRunner runner;
    std::string uid;
};

// Builds a card-side answer with a log id, the given image status and one field. It is used with
// reversed_side for a front that is turned over, and with normal when only the back is scripted.
Json::Value IdCardAnswer(const char* status) {
    Json::Value answer;
    answer["json"]["log_id"] = 7;
    answer["json"]["image_status"] = status;
    answer["json"]["words_result"]["姓名"]["words"] = "王五";
    return answer;
}

// Builds an answer with only an error code and a message. The run records that code for the side
// it answers.
Json::Value ErrorAnswer(int code) {
    Json::Value answer;
    answer["json"]["error_code"] = code;
    answer["json"]["error_msg"] = "refused";
    return answer;
}

TEST_F(RecogKinds, IdCardGivesTwoCodesOneTextAndAStatisticForTheBackSide) {
    // A picture run first, so that there is a run folder for the ID card to leave alone.
    Prepare(0, {Picture(L"a.png")});
    ASSERT_TRUE(runner.Run().done);
    const std::wstring pictureRunFolder = job->tempDir;
    // Collects the statistic of the picture run, so that each case below counts only its own.
    ConvertStatistics(1);

    const Json::Value standard;  // null: the stand-in's own answer for the side
    const struct Case {
        const char* name;
        Json::Value front, back;
        std::vector<int> codes;
        bool statistic;
        const wchar_t* textHas;  // "" for an empty text
    } cases[] = {
        {"both read", standard, standard, {0, 0}, true, L"签发机关"},
        {"front turned over", IdCardAnswer("reversed_side"), standard, {1, 0}, true, L"王五"},
        {"back refused", standard, ErrorAnswer(216100), {0, 216100}, false, L"王五"},
        {"both refused", ErrorAnswer(216101), ErrorAnswer(216100), {216101, 216100}, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResetWithCredentials());
        // Answers for the route are taken in order: the front side asks first.
        if (!c.front.isNull()) {
            ASSERT_TRUE(standin::Script("ocr", "idcard", c.front));
        } else if (!c.back.isNull()) {
            ASSERT_TRUE(standin::Script("ocr", "idcard", IdCardAnswer("normal")));
        }
        if (!c.back.isNull()) {
            ASSERT_TRUE(standin::Script("ocr", "idcard", c.back));
        }
        // SetIdCardImage empties the job's lists. kind is then set under the job's mutex.
        job->SetIdCardImage(Picture(L"front.png"), false);
        job->SetIdCardImage(Picture(L"back.png"), true);
        {
            std::lock_guard<std::recursive_mutex> lock(job->mutex);
            job->kind = 4;
        }
        const RunRecord run = runner.Run();
        ASSERT_TRUE(run.done);
        EXPECT_EQ(run.doneKind, 4);
        // There are two progress steps, one per side. codes holds one entry per side, while texts
        // holds one combined text.
        EXPECT_EQ(run.progress, (std::vector<Progress>{{0, 1, 1}, {1, 1, 1}}));
        EXPECT_EQ(job->codes, c.codes);
        ASSERT_EQ(job->texts.size(), 1u);
        if (*c.textHas) {
            EXPECT_NE(job->texts[0].find(c.textHas), std::wstring::npos) << WideToUtf8(job->texts[0]);
        } else {
            EXPECT_EQ(job->texts[0], L"");
        }
        EXPECT_TRUE(job->items.empty());
        // The ID-card run leaves tempDir at the picture run's folder and makes no run folder of
        // its own.
        EXPECT_EQ(job->tempDir, pictureRunFolder);
        EXPECT_TRUE(std::regex_match(FileName(job->outputPath), std::wregex(L"身份证识别\\d{4}年.*\\.txt")));
        // A statistic is sent only when the back side was read. The turned-over front still
        // counts; the cases with a refused back do not.
        EXPECT_EQ(ConvertStatistics(c.statistic ? 1 : 0),
                  (c.statistic ? Statistics{{"IdCardOcr", uid}} : Statistics{}));
        // Both sides are always asked, even when the front is refused.
        EXPECT_EQ(OcrRequests("idcard"), 2u);
    }
    EXPECT_TRUE(Exists(pictureRunFolder)) << "an ID-card run keeps the last run folder";

    // The next picture run removes the folder that the ID-card cases kept.
    Prepare(0, {Picture(L"a.png")});
    ASSERT_TRUE(runner.Run().done);
    EXPECT_FALSE(Exists(pictureRunFolder)) << "the next picture run deletes it";
    EXPECT_NE(job->tempDir, L"");
}

TEST_F(RecogKinds, EachKindUsesItsRecognitionAndStatisticName) {
    const struct Case {
        int kind;
        const wchar_t* picture;
        const char* endpoint;
        const wchar_t* textHas;
        const char* statistic;
        const wchar_t* outputName;  // a pattern
    } cases[] = {
        {3, L"screenshot.png", "general_basic", L"Second line", "ImageOcr", L"截图识别\\d{4}年.*\\.txt"},
        {5, L"bank.png", "bankcard", L"6222 0000 1111 2222", "BankCardOcr", L"bank\\.txt"},
        {6, L"driving.png", "driving_license", L"C1", "DrivingLicenseOcr", L"driving\\.txt"},
        {7, L"vehicle.png", "vehicle_license", L"京A12345", "VehicleLicenseOcr", L"vehicle\\.txt"},
        {8, L"invoice.png", "vat_invoice", L"办公用品", "VatInvoiceOcr", L"invoice\\.txt"},
        {9, L"business.png", "business_license", L"李四", "BusinessLicenseOcr", L"business\\.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(ResetWithCredentials());
        Prepare(c.kind, {Picture(c.picture)});
        const RunRecord run = runner.Run();
        ASSERT_TRUE(run.done);
        EXPECT_EQ(run.doneKind, c.kind);
        EXPECT_EQ(run.progress, (std::vector<Progress>{Progress{0, 1, 1}}));
        EXPECT_EQ(job->codes, std::vector<int>{0});
        ASSERT_EQ(job->texts.size(), 1u);
        EXPECT_NE(job->texts[0].find(c.textHas), std::wstring::npos) << WideToUtf8(job->texts[0]);
        EXPECT_EQ(OcrRequests(c.endpoint), 1u);
        EXPECT_TRUE(std::regex_match(FileName(job->outputPath), std::wregex(c.outputName)))
            << WideToUtf8(job->outputPath);
        // The file holds exactly the text, in the bytes TxtBytes gives for output type 0.
        EXPECT_EQ(FileBytes(job->outputPath), TxtBytes(job->texts[0]));
        EXPECT_EQ(ConvertStatistics(1), (Statistics{{c.statistic, uid}}));
    }
}

TEST_F(RecogKinds, AScreenshotOutlivesItsRunAndGoesWithTheNextInputs) {
    // The screenshot comes from CreateTempFile and is added as a temporary input, so it is a file
    // the job may delete.
    const std::wstring shot = CreateTempFile(L".jpg");
    ASSERT_TRUE(testpictures::MakePicture(shot, testpictures::PictureKind::Jpeg, 120, 80));
    job->Clear();
    job->AddTemporaryInput(shot);
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        job->kind = 3;
    }
    ASSERT_TRUE(runner.Run().done);
    EXPECT_EQ(job->codes, std::vector<int>{0});
    EXPECT_TRUE(Exists(shot)) << "the comparison window may still show it";
    Prepare(0, {Picture(L"a.png")});
    // Preparing the next inputs removes the screenshot before any run starts.
    EXPECT_FALSE(Exists(shot));
}

TEST_F(RecogKinds, PictureToDocumentWritesADocxThroughTheConverter) {
    // Two answers are queued in order, one per page, so the page texts follow the order of the
    // inputs.
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("第一页")));
    ASSERT_TRUE(standin::Script("ocr", "general_basic", OneLineAnswer("第二页")));
    Prepare(1, {Picture(L"a.png"), Picture(L"b.jpg")});
    const RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.doneKind, 1);
    EXPECT_EQ(job->codes, (std::vector<int>{0, 0}));
    // Output type .txt: a picture-to-document run still gives a Word document.
    EXPECT_TRUE(std::regex_match(FileName(job->outputPath), std::wregex(L"\\d{4}年.*\\.docx")))
        << WideToUtf8(job->outputPath);
    std::vector<std::wstring> paragraphs;
    std::string error;
    ASSERT_TRUE(docread::ReadDocxParagraphs(job->outputPath, paragraphs, error)) << error;
    // Each page's text ends with a line end, so every page gives one paragraph.
    EXPECT_EQ(paragraphs, docread::ParagraphsOf(L"第一页\n第二页\n"));
    // There is one statistic per page, each with an empty name and the test user.
    EXPECT_EQ(ConvertStatistics(2), Statistics(2, {"", uid}));
}

// Every output keeps the characters the service sent, those outside code page 936 too, and each
// line end once: a CR LF or a CR alone inside a text is one line end in the .txt, .doc and .docx.
TEST_F(RecogKinds, TextsKeepEveryCharacterAndLineEndInEveryOutput) {
    const std::string sample = "面积m² 表情😀 Straße ½ ™";
    // The same sample in UTF-8 and as wide text. The emoji takes a surrogate pair in a Windows
    // wchar_t.
    const std::wstring wideSample = L"面积m\u00b2 表情\U0001F600 Stra\u00dfe \u00bd \u2122";
    Json::Value licence;
    licence["json"]["log_id"] = 9;
    // Both the field name and its words are the sample. The words also carry a CR LF and a lone
    // CR.
    licence["json"]["words_result"][sample]["words"] = sample + "\r\nCR LF\rCR";
    const struct Case {
        int kind, outType;
        const char* endpoint;
        Json::Value answer;
        std::wstring text;
    } cases[] = {
        {0, 0, "general_basic", OneLineAnswer(sample + "\r\nCR LF\rCR"), wideSample + L"\nCR LF\nCR\n"},
        {0, 1, "general_basic", OneLineAnswer(sample + "\r\nCR LF\rCR"), wideSample + L"\nCR LF\nCR\n"},
        {0, 2, "general_basic", OneLineAnswer(sample + "\r\nCR LF\rCR"), wideSample + L"\nCR LF\nCR\n"},
        {6, 0, "driving_license", licence, wideSample + L"：" + wideSample + L"\nCR LF\nCR\n"},
        {6, 2, "driving_license", licence, wideSample + L"：" + wideSample + L"\nCR LF\nCR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " to output type " + std::to_string(c.outType));
        ASSERT_TRUE(ResetWithCredentials());
        ASSERT_TRUE(standin::Script("ocr", c.endpoint, c.answer));
        // The output type is set before Prepare and stays for the run.
        job->SetOutType(c.outType);
        Prepare(c.kind, {Picture(L"every_character.png")});
        ASSERT_TRUE(runner.Run().done);
        EXPECT_EQ(job->codes, std::vector<int>{0});
        EXPECT_EQ(job->texts, std::vector<std::wstring>{c.text});
        // Output type 0 is .txt and is compared byte for byte. Types 1 and 2 are read back as
        // paragraphs.
        if (c.outType == 0) {
            // UTF-8 with its mark, since the ANSI code page lacks some of the characters.
            EXPECT_EQ(FileBytes(job->outputPath), "\xEF\xBB\xBF" + WideToUtf8(ToCrLf(c.text)));
            continue;
        }
        std::vector<std::wstring> paragraphs;
        std::string error;
        ASSERT_TRUE(docread::ReadDocumentParagraphs(job->outputPath, paragraphs, error)) << error;
        EXPECT_EQ(paragraphs, docread::ParagraphsOf(c.text));
    }
    // Output type 0 is restored for the later tests of the suite.
    job->SetOutType(0);
}


// An answer as the service's bytes, so that a NUL reaches the program as "\u0000".
Json::Value BodyAnswer(const char* json) {
    Json::Value answer;
    answer["body"] = json;
    return answer;
}

// The texts below write a NUL as U+2400 (the symbol for it).
std::wstring WithNul(std::wstring text) {
    // Each U+2400 becomes a real NUL, for comparing with the job's texts.
    for (wchar_t& c : text) {
        if (c == L'\u2400') c = L'\0';
    }
    return text;
}
std::wstring WithoutNul(std::wstring text) {
    // The symbol is removed outright, for comparing with the written outputs, which leave the NUL
    // out.
    text.erase(std::remove(text.begin(), text.end(), L'\u2400'), text.end());
    return text;
}

// A NUL inside a recognised text or field is a character like any other: the page's text keeps
// what follows it, and every output holds the whole text with only the NUL left out.
TEST_F(RecogKinds, ANulInATextLosesNothingAfterIt) {
    // Three entries give three text lines, each ending in a line end. NULs sit inside the first
    // line and at the start of the third.
    const char* const general =
        R"({"log_id": 1, "words_result_num": 3,
            "words_result": [{"words": "前\u0000后 m²"}, {"words": "第二行"}, {"words": "\u0000第三行"}]})";
    const wchar_t* const generalText = L"前␀后 m²\n第二行\n␀第三行\n";
    const struct Case {
        const char* name;
        int kind, outType;
        const char* endpoint;
        std::vector<const char*> answers;
        std::wstring text;
    } cases[] = {
        {"plain text to .txt", 0, 0, "general_basic", {general}, generalText},
        {"plain text to .doc", 0, 1, "general_basic", {general}, generalText},
        {"plain text to .docx", 0, 2, "general_basic", {general}, generalText},
        {"ID card", 4, 0, "idcard",
         {R"({"image_status": "normal", "words_result": {"姓名": {"words": "王\u0000五"}}})",
          R"({"image_status": "normal", "words_result": {"签发机关": {"words": "某\u0000局"}}})"},
         L"签发机关：某␀局\n姓名：王␀五\n"},
        {"bank card", 5, 1, "bankcard",
         {R"({"result": {"bank_card_number": "6222\u00000000", "bank_name": "工商\u0000银行", "valid_date": "12/30"}})"},
         L"卡号：6222␀0000\n银行名：工商␀银行\n有效期：12/30\n"},
        {"driving licence", 6, 0, "driving_license",
         {R"({"words_result": {"姓名": {"words": "张\u0000三"}, "住\u0000址": {"words": "北京\u0000市"}}})"},
         L"姓名：张␀三\n住␀址：北京␀市\n"},
        {"business licence", 9, 2, "business_license",
         {R"({"words_result": {"单位名称": {"words": "某某\u0000公司"}}})"}, L"单位名称：某某␀公司\n"},
        {"VAT invoice", 8, 0, "vat_invoice",
         {R"({"words_result": {"InvoiceType": "专用\u0000发票", "Remarks": "\u0000",
                               "CommodityName": [{"row": "1", "word": "办公\u0000用品"}]}})"},
         L"发票种类名称：专用␀发票\n发票代码：\n发票号码：\n开票日期：\n合计金额：\n合计税额：\n"
         L"价税合计(小写)：\n价税合计(大写)：\n开票人：\n复核：\n收款人：\n购方名称：\n购方纳税人识别号：\n"
         L"购方地址电话：\n购方开户行及账号：\n销售方名称：\n销售方纳税人识别号：\n销售方地址电话：\n"
         L"销售方开户行及账号：\n备注：␀\n商品清单：\n名称：办公␀用品|规格：|单位：|数量：|单价：|金额：|税率：|税额：\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResetWithCredentials());
        // Every answer of a case goes to the same endpoint and is taken in order. For the ID card
        // the front's answer is first.
        for (const char* answer : c.answers) ASSERT_TRUE(standin::Script("ocr", c.endpoint, BodyAnswer(answer)));
        job->SetOutType(c.outType);
        // The ID card gets both sides through SetIdCardImage instead of Prepare. The lock is held
        // until the end of this branch.
        if (c.kind == 4) {
            job->SetIdCardImage(Picture(L"front.png"), false);
            job->SetIdCardImage(Picture(L"back.png"), true);
            std::lock_guard<std::recursive_mutex> lock(job->mutex);
            job->kind = 4;
        } else {
            Prepare(c.kind, {Picture(L"nul_char.png")});
        }
        ASSERT_TRUE(runner.Run().done);
        // One zero code per scripted answer: two for the ID card, one for the other kinds.
        EXPECT_EQ(job->codes, std::vector<int>(c.answers.size(), 0));
        // The job's text keeps the NUL itself. The ID-card text lists the back side's field before
        // the front's, and the invoice text lists every field label, even ones the answer lacks.
        EXPECT_EQ(job->texts, std::vector<std::wstring>{WithNul(c.text)});
        ASSERT_FALSE(job->outputPath.empty()) << "the output was written";
        if (c.outType == 0) {
            // The .txt must hold the whole text with only the NUL removed.
            EXPECT_EQ(FileBytes(job->outputPath), TxtBytes(WithoutNul(c.text)));
            continue;
        }
        std::vector<std::wstring> paragraphs;
        std::string error;
        ASSERT_TRUE(docread::ReadDocumentParagraphs(job->outputPath, paragraphs, error)) << error;
        EXPECT_EQ(paragraphs, docread::ParagraphsOf(WithoutNul(c.text)));
    }
    job->SetOutType(0);
}

}  // namespace

// The recognition operations end to end against the OCR stand-in: credentials, picture
// failures, result records of every kind, error codes, and a client replaced during use.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <functional>
#include <thread>

#include "BaiduOCR.h"
#include "ImagePrep.h"
#include "OcrApiClient.h"
#include "OcrTestSupport.h"
#include "ProgramFolder.h"
#include "StandinControl.h"
#include "TestEnv.h"

namespace {

// One call of every operation on the given picture; each returns its code.
std::vector<std::function<int()>> AllOperations(const std::wstring& picture) {
    // Each lambda copies the shared pointer, so the instance stays alive for as long as the
    // returned operations do.
    auto ocr = CBaiduOCR::GetInstance();
    return {
        [=] { std::string text; return ocr->RecognizeGeneral(picture, text); },
        [=] { IdCardResult r; return ocr->RecognizeIdCard(picture, false, r); },
        [=] { BankCardResult r; return ocr->RecognizeBankCard(picture, r); },
        [=] { LicenseResult r; return ocr->RecognizeDrivingLicense(picture, r); },
        [=] { LicenseResult r; return ocr->RecognizeVehicleLicense(picture, r); },
        [=] { LicenseResult r; return ocr->RecognizeBusinessLicense(picture, r); },
        [=] { InvoiceResult r; return ocr->RecognizeVatInvoice(picture, r); },
    };
}

class BaiduOcr : public ::testing::Test {
protected:
    // Runs once for the suite: the certificate authority becomes trusted for WinInet and one 60 by
    // 40 PNG is made for every test to send.
    static void SetUpTestSuite() {
        ASSERT_TRUE(ocrtest::TrustStandinCaForWinInet());
        picture = ocrtest::WorkPath(L"picture.png");
        ASSERT_TRUE(ocrtest::MakePicture(picture, ocrtest::PictureKind::Png, 60, 40));
    }
    // Each test starts with the scripted servers reset, so their logs and scripts hold nothing
    // from earlier tests.
    void SetUp() override { ASSERT_TRUE(standin::Reset()); }
    static std::wstring picture;
};
std::wstring BaiduOcr::picture;

// Runs first: no configuration answer has brought credentials yet.
TEST_F(BaiduOcr, WithoutCredentialsEveryOperationFailsWithMinusOne) {
    // This relies on gtest running the suite's tests in the order they are declared. Every
    // operation fails before any request, since the OCR log stays empty; SetOcrKeys then stores
    // the three strings in the globals.
    for (auto& operation : AllOperations(picture)) EXPECT_EQ(operation(), -1);
    EXPECT_EQ(standin::Log("ocr").size(), 0u);
    SetOcrKeys("A1", "K1", "S1");
    EXPECT_EQ(g_ocrAppId, "A1");
    EXPECT_EQ(g_ocrApiKey, "K1");
    EXPECT_EQ(g_ocrSecretKey, "S1");
}

TEST_F(BaiduOcr, InstanceIsOneAndTheSameFromEveryThread) {
    std::shared_ptr<CBaiduOCR> other;
    // The instance fetched on another thread is the same pointer as this thread's.
    std::thread([&other] { other = CBaiduOCR::GetInstance(); }).join();
    EXPECT_EQ(other, CBaiduOCR::GetInstance());
}

TEST_F(BaiduOcr, EveryKindFillsItsRecord) {
    auto ocr = CBaiduOCR::GetInstance();
    std::string text = "kept\n";
    // The text already in the string stays in front: lines are appended, each ended by a line
    // feed.
    ASSERT_EQ(ocr->RecognizeGeneral(picture, text), 0);
    EXPECT_EQ(text, "kept\n第一行文字\nSecond line\n");

    IdCardResult card;
    ASSERT_EQ(ocr->RecognizeIdCard(picture, false, card), 0);
    // Front and back are read into one record, so the fields of both sides end up together, nine
    // in all.
    ASSERT_EQ(ocr->RecognizeIdCard(picture, true, card), 0);
    EXPECT_EQ(card.frontStatus, kImageNormal);
    EXPECT_EQ(card.backStatus, kImageNormal);
    EXPECT_EQ(card.fields.size(), 9u);
    EXPECT_EQ(card.fields["姓名"], "张三");
    EXPECT_EQ(card.fields["签发机关"], "北京市公安局海淀分局");

    BankCardResult bank;
    ASSERT_EQ(ocr->RecognizeBankCard(picture, bank), 0);
    EXPECT_EQ(bank.fields, (FieldMap{{kBankNameKey, "中国工商银行"},
                                     {kBankCardNumberKey, "6222 0000 1111 2222"},
                                     {kBankValidDateKey, "07/29"}}));

    LicenseResult driving, vehicle, business;
    ASSERT_EQ(ocr->RecognizeDrivingLicense(picture, driving), 0);
    ASSERT_EQ(ocr->RecognizeVehicleLicense(picture, vehicle), 0);
    ASSERT_EQ(ocr->RecognizeBusinessLicense(picture, business), 0);
    EXPECT_EQ(driving.fields["准驾车型"], "C1");
    EXPECT_EQ(vehicle.fields["号牌号码"], "京A12345");
    EXPECT_EQ(business.fields["法人"], "李四");

    InvoiceResult invoice;
    ASSERT_EQ(ocr->RecognizeVatInvoice(picture, invoice), 0);
    EXPECT_EQ(invoice.invoiceType, "专用发票");
    EXPECT_EQ(invoice.amountInFigures, "113.00");
    ASSERT_EQ(invoice.rows.size(), 1u);
    EXPECT_EQ(invoice.rows[0].name, "办公用品");
    EXPECT_EQ(invoice.rows[0].tax, "13.00");

    // The options of each operation on the wire, and the prepared picture gone.
    Json::Value log = standin::Log("ocr");
    // Maps the last path segment of each POST to its form body with the image pair removed, from
    // "image=" through the '&' after it. Bodies naming the back side get "/back" added to the key,
    // so the two idcard requests stay apart. The invoice body is left empty because nothing but
    // the image is sent.
    std::map<std::string, std::string> options;
    for (const Json::Value& entry : log) {
        if (entry["method"].asString() != "POST") continue;
        std::string body = entry["body"].asString();
        const size_t image = body.find("image=");
        const size_t imageEnd = body.find('&', image);
        body.erase(image, imageEnd - image + 1);
        const std::string path = entry["path"].asString();
        options[path.substr(path.rfind('/') + 1) + (body.find("back") != std::string::npos ? "/back" : "")] = body;
    }
    const std::map<std::string, std::string> expected = {
        {"general_basic", "detect_direction=true&detect_language=true&"},
        {"idcard", "detect_direction=true&id_card_side=front&"},
        {"idcard/back", "detect_direction=true&id_card_side=back&"},
        {"bankcard", "detect_direction=true&"},
        {"driving_license", "detect_direction=true&"},
        {"vehicle_license", "detect_direction=true&"},
        {"business_license", "accuracy=normal&detect_direction=true&"},
        {"vat_invoice", ""},
    };
    EXPECT_EQ(options, expected);
    // The re-encoded upload copies must be deleted after each send.
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "no upload copy left";
}

TEST_F(BaiduOcr, PictureFailuresSendNothing) {
    const std::wstring text = ocrtest::WorkPath(L"text.jpg");
    const std::wstring broken = ocrtest::WorkPath(L"broken.bmp");
    ASSERT_TRUE(ocrtest::WriteBytes(text, "plain text"));
    ASSERT_TRUE(ocrtest::WriteBytes(broken, "BM broken"));
    const struct {
        std::wstring path;
        int generalCode;
    } cases[] = {{ocrtest::WorkPath(L"missing.png"), 1}, {text, 2}, {broken, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto operations = AllOperations(c.path);
        EXPECT_EQ(operations[0](), c.generalCode);
        for (size_t i = 1; i < operations.size(); ++i) EXPECT_EQ(operations[i](), -1);
    }
    EXPECT_EQ(standin::Log("ocr").size(), 0u);
}

TEST_F(BaiduOcr, ErrorAnswersLeaveTheRecordsAsTheyWere) {
    auto ocr = CBaiduOCR::GetInstance();
    const struct {
        Json::Value answer;
        int code;
    } cases[] = {
        {ocrtest::JsonAnswer(ocrtest::ParseJson(R"({"error_code": 18, "error_msg": "qps"})")), 18},
        {ocrtest::JsonAnswer(ocrtest::ParseJson(R"({"error_code": "18", "image_status": "normal"})")), 18},
        {ocrtest::JsonAnswer(ocrtest::ParseJson(R"({"error_code": 0, "words_result": {"a": {"words": "b"}}})")), 0},
        {ocrtest::ParseJson(R"({"status": 500, "body": "<html>error</html>"})"), kOcrAnswerNotJsonObject},
    };
    // An error_code, given as a number or as a string, becomes the result even when image_status
    // is normal. An error_code of 0 with words still returns 0 without filling the record. A
    // non-JSON page gives kOcrAnswerNotJsonObject. In each case the card and the text keep their
    // starting values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStyledString());
        ASSERT_TRUE(standin::Script("ocr", "idcard", c.answer));
        IdCardResult card;
        EXPECT_EQ(ocr->RecognizeIdCard(picture, true, card), c.code);
        EXPECT_TRUE(card.fields.empty());
        EXPECT_EQ(card.backStatus, kImageOther);
        ASSERT_TRUE(standin::Script("ocr", "general_basic", c.answer));
        std::string text = "kept";
        EXPECT_EQ(ocr->RecognizeGeneral(picture, text), c.code);
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(BaiduOcr, TransportFailureGivesMinusTheCode) {
    // The current base address is read first, up to 512 wide chars, so it can be written back at
    // the end. It is replaced by a port nothing listens on, and SetOcrKeys follows each write.
    // From then on every operation returns the WinInet error with its sign flipped.
    const std::wstring ini = GetProgramFolder() + L"config.ini";
    wchar_t base[512] = {};
    GetPrivateProfileStringW(L"service", L"ocr_base_url", L"", base, 512, ini.c_str());
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"ocr_base_url", L"https://localhost:1", ini.c_str()));
    SetOcrKeys("A1", "K1", "S1");
    for (auto& operation : AllOperations(picture)) EXPECT_EQ(operation(), -ERROR_INTERNET_CANNOT_CONNECT);
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"ocr_base_url", base, ini.c_str()));
    SetOcrKeys("A1", "K1", "S1");
    std::string text;
    EXPECT_EQ(CBaiduOCR::GetInstance()->RecognizeGeneral(picture, text), 0);
}

TEST_F(BaiduOcr, NewKeysMeanANewToken) {
    auto ocr = CBaiduOCR::GetInstance();
    std::string text;
    // Trace of the log: the first call is refused, fetches a token with a GET and retries (3
    // entries). The second uses the token (1). After the new keys a GET and a POST follow (2).
    // That makes 6 entries, 2 of them GETs.
    ASSERT_EQ(ocr->RecognizeGeneral(picture, text), 0);  // the reset stand-in forgot our token: one retry
    ASSERT_EQ(ocr->RecognizeGeneral(picture, text), 0);
    SetOcrKeys("A2", "K1", "S1");
    ASSERT_EQ(ocr->RecognizeGeneral(picture, text), 0);
    Json::Value log = standin::Log("ocr");
    int tokenRequests = 0;
    for (const Json::Value& entry : log) tokenRequests += entry["method"].asString() == "GET" ? 1 : 0;
    EXPECT_EQ(tokenRequests, 2);  // one for the refusal's retry, one for the new keys
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(BaiduOcr, ClientReplacedWhileRecognitionsRun) {
    std::atomic<bool> done{false};
    // Replaces the keys every 5 ms until the loop below ends, so the client can change between and
    // during the fifteen recognitions.
    std::thread keys([&done] {
        while (!done) {
            SetOcrKeys("A1", "K1", "S1");
            Sleep(5);
        }
    });
    auto ocr = CBaiduOCR::GetInstance();
    int failures = 0;
    for (int i = 0; i < 15; ++i) {
        LicenseResult licence;
        failures += ocr->RecognizeDrivingLicense(picture, licence) != 0 ? 1 : 0;
        // An empty record is allowed only once a failure was counted, and the check after the loop
        // forbids any.
        EXPECT_FALSE(licence.fields.empty() && failures == 0);
    }
    done = true;
    keys.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace

// Answers in the service's shapes, and in shapes it should not send, turned into result codes,
// text lines and result records.
#include <gtest/gtest.h>

#include "OcrAnswers.h"
#include "OcrTestSupport.h"
#include "TextConvert.h"

namespace {

using ocrtest::ParseJson;

// GBK of the UTF-8 text, as every converted value holds it.
std::string Gbk(const char* utf8) { return Utf8ToAnsi(utf8); }

TEST(OcrAnswers, FailureCodes) {
    const struct {
        const char* answer;
        bool failed;
        int code;
    } cases[] = {
        {R"({"words_result_num": 0, "error_code": null})", false, 0},
        {R"({"curl_error_code": 28})", true, -28},
        {R"({"curl_error_code": 1})", true, -1},
        {R"({"curl_error_code": 12029, "error_code": 18})", true, -12029},
        {R"({"error_code": 18, "words_result": []})", true, 18},
        {R"({"error_code": "18"})", true, 18},
        {R"({"error_code": 0})", true, 0},
        {R"({"error_code": "abc"})", true, 0},
        {R"({"error_code": ""})", false, 0},
        {R"({"error_code": [18]})", false, 0},
        {R"({"curl_error_code": "7", "error_code": 17})", true, 17},
        {R"({"error_code": 990001})", true, 990001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        int code = 12345;
        EXPECT_EQ(IsFailedAnswer(ParseJson(c.answer), code), c.failed);
        if (c.failed) {
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST(OcrAnswers, GeneralTextAppendsOneLineFeedEndedLinePerArrayElement) {
    const struct {
        const char* answer;
        std::string lines;
    } cases[] = {
        {R"({"words_result_num": 2, "words_result": [{"words": "第一行"}, {"words": "two"}]})",
         Gbk("第一行") + "\ntwo\n"},
        // The array's own length counts, not the number sent beside it.
        {R"({"words_result_num": 3, "words_result": [{"words": "a"}, {"words": "b"}]})", "a\nb\n"},
        {R"({"words_result_num": 4294967295, "words_result": [{"words": "a"}]})", "a\n"},
        {R"({"words_result_num": 1, "words_result": [{"words": ""}, {"words": 5}, 7, {"x": 1}]})", "\n5\n\n\n"},
        {R"({"words_result_num": 2})", ""},
        {R"({"words_result": {"words": "a"}})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string text = "before\n";
        ReadGeneralAnswer(ParseJson(c.answer), text);
        EXPECT_EQ(text, "before\n" + c.lines);
    }
}

TEST(OcrAnswers, IdCardSideStatusAndFields) {
    const struct {
        const char* status;
        int expected;
    } statuses[] = {
        {R"("normal")", kImageNormal},         {R"("reversed_side")", kImageReversedSide},
        {R"("non_idcard")", kImageNonIdCard},  {R"("blurred")", kImageBlurred},
        {R"("over_exposure")", kImageOverExposure}, {R"("Normal")", kImageOther},
        {R"("other_type_card")", kImageOther}, {"0", kImageOther},
        {"null", kImageOther},
    };
    for (const auto& s : statuses) {
        SCOPED_TRACE(s.status);
        for (bool back : {false, true}) {
            IdCardResult result;
            result.frontStatus = result.backStatus = 99;
            ReadIdCardAnswer(ParseJson(std::string(R"({"image_status": )") + s.status + "}"), back, result);
            EXPECT_EQ(back ? result.backStatus : result.frontStatus, s.expected);
            EXPECT_EQ(back ? result.frontStatus : result.backStatus, 99);
        }
    }

    IdCardResult card;
    ReadIdCardAnswer(ParseJson(R"({"words_result": {"姓名": {"words": "张三"}, "住址": {"words": "北京"},
                                   "出生": {"words": 19900101}, "民族": "汉", "性别": {"words": {"x": 1}}}})"),
                     false, card);
    ReadIdCardAnswer(ParseJson(R"({"image_status": "normal",
                                   "words_result": {"姓名": {"words": "李四"}, "签发机关": {"words": "某局"}}})"),
                     true, card);
    const ParamMap expected = {
        {Gbk("姓名"), Gbk("李四")}, {Gbk("住址"), Gbk("北京")}, {Gbk("出生"), "19900101"},
        {Gbk("民族"), ""},          {Gbk("性别"), ""},          {Gbk("签发机关"), Gbk("某局")},
    };
    EXPECT_EQ(card.fields, expected);
    EXPECT_EQ(card.frontStatus, kImageOther);  // the front answer had no status
    EXPECT_EQ(card.backStatus, kImageNormal);
}

TEST(OcrAnswers, BankCardFields) {
    const struct {
        const char* answer;
        std::string name, number, validDate;
    } cases[] = {
        {R"({"result": {"bank_card_number": "6222 0000", "valid_date": "07/29", "bank_name": "工商银行"}})",
         Gbk("工商银行"), "6222 0000", "07/29"},
        {R"({"result": {"bank_card_number": "62\u00e9", "valid_date": "NO VALID", "bank_name": ""}})", "",
         "62\xC3\xA9", ""},
        {R"({"result": {"valid_date": "no valid", "bank_card_number": 6222}})", "", "6222", "no valid"},
        {R"({"result": [1]})", "", "", ""},
        {R"({})", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        BankCardResult card;
        card.fields[kBankValidDateKey] = "old";
        ReadBankCardAnswer(ParseJson(c.answer), card);
        const ParamMap expected = {{kBankNameKey, c.name}, {kBankCardNumberKey, c.number}, {kBankValidDateKey, c.validDate}};
        EXPECT_EQ(card.fields, expected);
    }
}

TEST(OcrAnswers, LicenseFields) {
    LicenseResult licence;
    ReadLicenseAnswer(ParseJson(R"({"words_result": {"证号": {"words": "110"}, "姓名": {"words": "张三"}}})"), licence);
    EXPECT_EQ(licence.fields, (ParamMap{{Gbk("证号"), "110"}, {Gbk("姓名"), Gbk("张三")}}));
    LicenseResult none;
    ReadLicenseAnswer(ParseJson(R"({"words_result": [{"words": "x"}]})"), none);
    EXPECT_TRUE(none.fields.empty());
}

TEST(OcrAnswers, InvoiceFieldsConvertedOrAsReceived) {
    InvoiceResult invoice;
    invoice.remarks = "old";
    ReadInvoiceAnswer(ParseJson(R"({"words_result": {
        "InvoiceType": "专用发票", "InvoiceCode": "11０0", "InvoiceNum": 1234, "InvoiceDate": "2026年01月01日",
        "TotalAmount": "100.00", "TotalTax": "13.00", "AmountInWords": "壹佰", "AmountInFiguers": "113.00",
        "CheckCode": "C", "Payee": "甲", "Checker": "乙", "NoteDrawer": "丙", "SellerName": "卖方",
        "SellerRegisterNum": "S1", "SellerAddress": "地址", "SellerBank": "银行", "PurchaserName": "买方",
        "PurchaserRegisterNum": "P1", "PurchaserAddress": "买地址", "PurchaserBank": "买银行", "Password": "密码"}})"),
                      invoice);
    EXPECT_EQ(invoice.invoiceType, Gbk("专用发票"));
    EXPECT_EQ(invoice.invoiceCode, "11\xEF\xBC\x90" "0");  // as received: the UTF-8 bytes
    EXPECT_EQ(invoice.invoiceNum, "1234");
    EXPECT_EQ(invoice.invoiceDate, Gbk("2026年01月01日"));
    EXPECT_EQ(invoice.totalAmount, "100.00");
    EXPECT_EQ(invoice.totalTax, "13.00");
    EXPECT_EQ(invoice.amountInWords, Gbk("壹佰"));
    EXPECT_EQ(invoice.amountInFigures, "113.00");
    EXPECT_EQ(invoice.checkCode, "C");
    EXPECT_EQ(invoice.payee, Gbk("甲"));
    EXPECT_EQ(invoice.checker, Gbk("乙"));
    EXPECT_EQ(invoice.noteDrawer, Gbk("丙"));
    EXPECT_EQ(invoice.sellerName, Gbk("卖方"));
    EXPECT_EQ(invoice.sellerRegisterNum, "S1");
    EXPECT_EQ(invoice.sellerAddress, Gbk("地址"));
    EXPECT_EQ(invoice.sellerBank, Gbk("银行"));
    EXPECT_EQ(invoice.remarks, "");
    EXPECT_EQ(invoice.purchaserName, Gbk("买方"));
    EXPECT_EQ(invoice.purchaserRegisterNum, "P1");
    EXPECT_EQ(invoice.purchaserAddress, Gbk("买地址"));
    EXPECT_EQ(invoice.purchaserBank, Gbk("买银行"));
    EXPECT_EQ(invoice.password, Gbk("密码"));
    EXPECT_TRUE(invoice.rows.empty());
}

TEST(OcrAnswers, InvoiceRowsGoWhereTheirRowNumbersSay) {
    InvoiceResult invoice;
    ReadInvoiceAnswer(ParseJson(R"({"words_result": {
        "CommodityName": [{"row": "2", "word": "乙"}, {"row": "1", "word": "甲"}, {"row": 3, "word": "丙"}],
        "CommodityTax": [{"row": "3", "word": "0.30"}, {"row": "1", "word": "0.10"}],
        "CommodityNum": [null, {"row": "2", "word": "5"}, {"row": "2", "word": "6"}, {"row": "1", "word": "beyond"}],
        "CommodityUnit": [{"row": "0", "word": "x"}, {"row": "4", "word": "x"}, {"row": "-1", "word": "x"}],
        "CommodityPrice": [{"word": "no row"}, "text", 3],
        "CommodityType": {"row": "1", "word": "not an array"},
        "CommodityAmount": [{"row": "1", "word": "10"}, {"row": "2", "word": "20"}, {"row": "3", "word": "30"}],
        "CommodityTaxRate": [{"row": "2", "word": "13%"}]}})"),
                      invoice);
    ASSERT_EQ(invoice.rows.size(), 3u);
    const struct {
        std::string name, num, amount, taxRate, tax;
    } rows[] = {
        {Gbk("甲"), "", "10", "", "0.10"},
        {Gbk("乙"), "6", "20", "13%", ""},
        {Gbk("丙"), "", "30", "", "0.30"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InvoiceRow& row = invoice.rows[i];
        EXPECT_EQ(row.name, rows[i].name);
        EXPECT_EQ(row.num, rows[i].num);
        EXPECT_EQ(row.amount, rows[i].amount);
        EXPECT_EQ(row.taxRate, rows[i].taxRate);
        EXPECT_EQ(row.tax, rows[i].tax);
        EXPECT_EQ(row.type, "");
        EXPECT_EQ(row.unit, "");
        EXPECT_EQ(row.price, "");
    }
}

TEST(OcrAnswers, InvoiceWithoutUsableGoodsColumnsHasNoRows) {
    for (const char* answer : {R"({})", R"({"words_result": []})", R"({"words_result": {"CommodityName": []}})",
                               R"({"words_result": {"CommodityName": {"a": {"row": "1", "word": "x"}}}})",
                               R"({"words_result": {"CommodityName": "x"}})"}) {
        SCOPED_TRACE(answer);
        InvoiceResult invoice;
        invoice.invoiceType = "old";
        ReadInvoiceAnswer(ParseJson(answer), invoice);
        EXPECT_EQ(invoice.invoiceType, "");
        EXPECT_TRUE(invoice.rows.empty());
    }
    // Names whose row numbers are all out of range still make their (empty) rows.
    InvoiceResult invoice;
    ReadInvoiceAnswer(ParseJson(R"({"words_result": {"CommodityName": [{"row": "9", "word": "x"}, {"word": "y"}]}})"),
                      invoice);
    ASSERT_EQ(invoice.rows.size(), 2u);
    EXPECT_EQ(invoice.rows[0].name, "");
    EXPECT_EQ(invoice.rows[1].name, "");
}

}  // namespace

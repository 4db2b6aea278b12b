// Answers in the service's shapes, and in shapes it should not send, turned into result codes,
// text lines and result records.
#include <gtest/gtest.h>

#include "OcrAnswers.h"
#include "OcrTestSupport.h"
#include "TextConvert.h"

namespace {

using ocrtest::ParseJson;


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
         "第一行\ntwo\n"},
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

// Every text keeps the characters the service sent, also those code page 936 lacks, and holds
// line feeds alone: a CR LF or a CR alone would come back from an edit control or a .txt file as
// two line ends.
TEST(OcrAnswers, TextsKeepEveryCharacterAndHoldLineFeedsAlone) {
    // Holds characters code page 936 lacks, so a trip through that code page would change the
    // text.
    const std::string sample = "面积m² 表情😀 Straße ½ ™";
    const struct {
        const char* words;  // a JSON string
        std::string text;
    } cases[] = {
        {R"("面积m² 表情😀 Straße ½ ™")", sample},
        {R"("\u9762\u79efm\u00b2 \u8868\u60c5\ud83d\ude00 Stra\u00dfe \u00bd \u2122")", sample},
        {R"("a\r\nb\rc\n\r\nd\r")", "a\nb\nc\n\nd\n"},
        {R"("\r\r\n")", "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string words = c.words;
        std::string text;
        // The general reader adds a line feed after the words, hence the extra "\n" expected.
        ReadGeneralAnswer(ParseJson(R"({"words_result": [{"words": )" + words + "}]}"), text);
        EXPECT_EQ(text, c.text + "\n");

        LicenseResult licence;
        ReadLicenseAnswer(ParseJson(R"({"words_result": {"住址": {"words": )" + words + "}}}"), licence);
        EXPECT_EQ(licence.fields, (FieldMap{{"住址", c.text}}));

        BankCardResult bank;
        ReadBankCardAnswer(ParseJson(R"({"result": {"bank_name": )" + words + "}}"), bank);
        EXPECT_EQ(bank.fields[kBankNameKey], c.text);

        InvoiceResult invoice;
        // The same text is placed in a remark, a plain invoice field and a goods row, so all three
        // invoice paths are checked.
        ReadInvoiceAnswer(ParseJson(R"({"words_result": {"Remarks": )" + words + R"(, "InvoiceCode": )" + words +
                                    R"(, "CommodityName": [{"row": "1", "word": )" + words + "}]}}"),
                          invoice);
        EXPECT_EQ(invoice.remarks, c.text);
        EXPECT_EQ(invoice.invoiceCode, c.text);
        ASSERT_EQ(invoice.rows.size(), 1u);
        EXPECT_EQ(invoice.rows[0].name, c.text);
    }
}

// Users see the fields in the order of their names in code page 936, not in UTF-8's order; a
// name that code page lacks still has a place of its own.
TEST(OcrAnswers, FieldsKeepTheOrderOfTheirNamesInCodePage936) {
    const struct {
        const char* answer;
        std::vector<std::string> names;
    } cases[] = {
        // In UTF-8 住址 would come first and 民族 last.
        {R"({"words_result": {"住址": {}, "姓名": {}, "出生": {}, "民族": {}}})", {"出生", "民族", "姓名", "住址"}},
        {R"({"words_result": {"b": {}, "😀": {}, "A": {}, "½": {}, "中": {}}})", {"½", "😀", "A", "b", "中"}},
        {R"({"words_result": {"😀x": {}, "😁x": {}, "?x": {}}})", {"?x", "😀x", "😁x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        LicenseResult licence;
        ReadLicenseAnswer(ParseJson(c.answer), licence);
        std::vector<std::string> names;
        for (const auto& field : licence.fields) names.push_back(field.first);
        EXPECT_EQ(names, c.names);
    }
    BankCardResult bank;
    // A bank card record always has all three keys, even when only the name arrives, in the order
    // 卡号, 银行名, 有效期.
    ReadBankCardAnswer(ParseJson(R"({"result": {"bank_name": "x"}})"), bank);
    std::vector<std::string> names;
    for (const auto& field : bank.fields) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"卡号", "银行名", "有效期"}));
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
            // Both statuses start at 99, so the check shows that only the side being read is
            // written.
            result.frontStatus = result.backStatus = 99;
            ReadIdCardAnswer(ParseJson(std::string(R"({"image_status": )") + s.status + "}"), back, result);
            EXPECT_EQ(back ? result.backStatus : result.frontStatus, s.expected);
            EXPECT_EQ(back ? result.frontStatus : result.backStatus, 99);
        }
    }

    IdCardResult card;
    // Front then back into one record: words given as a number become text; a field that is no
    // object, or whose words are an object, becomes an empty string. The back's name replaces the
    // front's, and the other fields are kept.
    ReadIdCardAnswer(ParseJson(R"({"words_result": {"姓名": {"words": "张三"}, "住址": {"words": "北京"},
                                   "出生": {"words": 19900101}, "民族": "汉", "性别": {"words": {"x": 1}}}})"),
                     false, card);
    ReadIdCardAnswer(ParseJson(R"({"image_status": "normal",
                                   "words_result": {"姓名": {"words": "李四"}, "签发机关": {"words": "某局"}}})"),
                     true, card);
    const FieldMap expected = {
        {"姓名", "李四"}, {"住址", "北京"}, {"出生", "19900101"},
        {"民族", ""},          {"性别", ""},          {"签发机关", "某局"},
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
         "工商银行", "6222 0000", "07/29"},
        {R"({"result": {"bank_card_number": "62\u00e9", "valid_date": "NO VALID", "bank_name": ""}})", "",
         "62\xC3\xA9", ""},
        {R"({"result": {"valid_date": "no valid", "bank_card_number": 6222}})", "", "6222", "no valid"},
        {R"({"result": [1]})", "", "", ""},
        {R"({})", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        BankCardResult card;
        // The old date must be replaced in every case, also when result is missing or is no
        // object, which gives three empty fields.
        card.fields[kBankValidDateKey] = "old";
        ReadBankCardAnswer(ParseJson(c.answer), card);
        const FieldMap expected = {{kBankNameKey, c.name}, {kBankCardNumberKey, c.number}, {kBankValidDateKey, c.validDate}};
        EXPECT_EQ(card.fields, expected);
    }
}

TEST(OcrAnswers, LicenseFields) {
    LicenseResult licence;
    ReadLicenseAnswer(ParseJson(R"({"words_result": {"证号": {"words": "110"}, "姓名": {"words": "张三"}}})"), licence);
    EXPECT_EQ(licence.fields, (FieldMap{{"证号", "110"}, {"姓名", "张三"}}));
    LicenseResult none;
    // A words_result array rather than an object gives no fields.
    ReadLicenseAnswer(ParseJson(R"({"words_result": [{"words": "x"}]})"), none);
    EXPECT_TRUE(none.fields.empty());
}

TEST(OcrAnswers, InvoiceFieldsConvertedOrAsReceived) {
    InvoiceResult invoice;
    // Remarks is absent from this answer, so the old value must be cleared. "AmountInFiguers" as
    // sent fills amountInFigures, and a numeric InvoiceNum becomes "1234".
    invoice.remarks = "old";
    ReadInvoiceAnswer(ParseJson(R"({"words_result": {
        "InvoiceType": "专用发票", "InvoiceCode": "11０0", "InvoiceNum": 1234, "InvoiceDate": "2026年01月01日",
        "TotalAmount": "100.00", "TotalTax": "13.00", "AmountInWords": "壹佰", "AmountInFiguers": "113.00",
        "CheckCode": "C", "Payee": "甲", "Checker": "乙", "NoteDrawer": "丙", "SellerName": "卖方",
        "SellerRegisterNum": "S1", "SellerAddress": "地址", "SellerBank": "银行", "PurchaserName": "买方",
        "PurchaserRegisterNum": "P1", "PurchaserAddress": "买地址", "PurchaserBank": "买银行", "Password": "密码"}})"),
                      invoice);
    EXPECT_EQ(invoice.invoiceType, "专用发票");
    EXPECT_EQ(invoice.invoiceCode, "11\xEF\xBC\x90" "0");  // as received: the UTF-8 bytes
    EXPECT_EQ(invoice.invoiceNum, "1234");
    EXPECT_EQ(invoice.invoiceDate, "2026年01月01日");
    EXPECT_EQ(invoice.totalAmount, "100.00");
    EXPECT_EQ(invoice.totalTax, "13.00");
    EXPECT_EQ(invoice.amountInWords, "壹佰");
    EXPECT_EQ(invoice.amountInFigures, "113.00");
    EXPECT_EQ(invoice.checkCode, "C");
    EXPECT_EQ(invoice.payee, "甲");
    EXPECT_EQ(invoice.checker, "乙");
    EXPECT_EQ(invoice.noteDrawer, "丙");
    EXPECT_EQ(invoice.sellerName, "卖方");
    EXPECT_EQ(invoice.sellerRegisterNum, "S1");
    EXPECT_EQ(invoice.sellerAddress, "地址");
    EXPECT_EQ(invoice.sellerBank, "银行");
    EXPECT_EQ(invoice.remarks, "");
    EXPECT_EQ(invoice.purchaserName, "买方");
    EXPECT_EQ(invoice.purchaserRegisterNum, "P1");
    EXPECT_EQ(invoice.purchaserAddress, "买地址");
    EXPECT_EQ(invoice.purchaserBank, "买银行");
    EXPECT_EQ(invoice.password, "密码");
    // With no Commodity columns there are no rows.
    EXPECT_TRUE(invoice.rows.empty());
}

TEST(OcrAnswers, InvoiceRowsGoWhereTheirRowNumbersSay) {
    InvoiceResult invoice;
    // CommodityName's three entries make three rows, numbered from 1 by "row", given as text or as
    // a number. Of the two row 2 counts the later one, "6", wins. The fourth count, past the three
    // names, is dropped although it says row 1. Rows 0, 4 and -1, elements without a row or that
    // are no objects, and a column that is no array are all ignored.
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
        {"甲", "", "10", "", "0.10"},
        {"乙", "6", "20", "13%", ""},
        {"丙", "", "30", "", "0.30"},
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
    // Without a words_result object holding a CommodityName array there are no rows, and
    // invoiceType is still cleared from "old".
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
    // Two names make two rows even though one row number is 9 and the other is missing, and
    // neither name lands in a row.
    ReadInvoiceAnswer(ParseJson(R"({"words_result": {"CommodityName": [{"row": "9", "word": "x"}, {"word": "y"}]}})"),
                      invoice);
    ASSERT_EQ(invoice.rows.size(), 2u);
    EXPECT_EQ(invoice.rows[0].name, "");
    EXPECT_EQ(invoice.rows[1].name, "");
}

}  // namespace

/*
 * Tests of the text that recognition results become: pages joined by JoinedPages and
 * SeparatedPages, the field maps and invoices appended as UTF-8 "name：value" lines by
 * FormatFieldMap and FormatInvoice, and the kind labels. Expected strings go through WideToUtf8,
 * so the comparisons are of UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include "PageTexts.h"
#include "RecogCtrl.h"
#include "ResultTexts.h"
#include "TextConvert.h"

namespace {

std::string Utf8(const wchar_t* text) { return WideToUtf8(text); }

TEST(PageTexts, EveryPageBeginsOnALineOfItsOwn) {
    struct Case {
        const char* what;
        std::vector<std::wstring> texts;
        std::wstring joined;
    } cases[] = {
        {"ended pages stay as they are", {L"a\n", L"b\n"}, L"a\nb\n"},
        {"a page without its last line break", {L"a", L"b\n"}, L"a\nb\n"},
        {"the last page is left as it is", {L"a\n", L"b"}, L"a\nb"},
        {"a CR alone or a CR LF ends a line", {L"a\r", L"b\r\n", L"c"}, L"a\rb\r\nc"},
        {"over an empty page", {L"a", L"", L"b"}, L"a\nb"},
        {"empty pages add nothing", {L"", L"a", L""}, L"a"},
        {"nothing at all", {}, L""},
    };
    // Per these cases, a page gets "\n" only when it lacks an ending and a non-empty page follows.
    // A lone CR counts as an ending, so {"a", "", "b"} gives "a\nb".
    for (const Case& c : cases) EXPECT_EQ(JoinedPages(c.texts), c.joined) << c.what;
    // Each page is kept apart: "a" gains its break, and the empty page and the last page stay as
    // they are.
    EXPECT_EQ(SeparatedPages({L"a", L"", L"b"}), (std::vector<std::wstring>{L"a\n", L"", L"b"}));
}

TEST(ResultTexts, FieldMapListsKeysInCodePage936Order) {
    BankCardResult card;
    card.fields[Utf8(L"银行名")] = Utf8(L"招商银行");
    card.fields[Utf8(L"卡号")] = "6225 8801 2345 6789";
    card.fields[Utf8(L"有效期")] = "";  // "NO VALID" leaves it empty
    // The "kept:" prefix checks that FormatFieldMap appends to the text rather than replacing it.
    std::string text = "kept:";
    FormatFieldMap(card.fields, text);
    // The expected order is not UTF-8 byte order, which would put 有效期 before 银行名. An empty value
    // still gets its line.
    EXPECT_EQ(text, "kept:" + Utf8(L"卡号：6225 8801 2345 6789\n银行名：招商银行\n有效期：\n"));
    // The full-width colon separator takes three UTF-8 bytes.
    EXPECT_EQ(Utf8(L"：").size(), 3u);

    // Texts outside code page 936 are kept in names and values alike.
    LicenseResult licence;
    // The emoji lies outside the Basic Multilingual Plane, and it must pass through unchanged.
    licence.fields[Utf8(L"面积")] = Utf8(L"m\u00b2 \U0001F600");
    licence.fields[Utf8(L"Stra\u00dfe \u2122")] = Utf8(L"\u00bd");
    std::string kept;
    FormatFieldMap(licence.fields, kept);
    EXPECT_EQ(kept, Utf8(L"Stra\u00dfe \u2122：\u00bd\n面积：m\u00b2 \U0001F600\n"));

    std::string empty;
    // An empty map appends nothing.
    FormatFieldMap(FieldMap(), empty);
    EXPECT_EQ(empty, "");
}

TEST(ResultTexts, InvoiceWithoutGoods) {
    InvoiceResult invoice;
    invoice.invoiceType = Utf8(L"增值税专用发票\U0001F600");
    invoice.invoiceCode = "3100";
    invoice.amountInFigures = "113.00";
    invoice.amountInWords = Utf8(L"壹佰壹拾叁圆整");
    // checkCode and password are set, yet neither shows in the expected text, so FormatInvoice
    // leaves them out.
    invoice.checkCode = "never shown";
    invoice.password = "never shown";
    std::string text;
    FormatInvoice(invoice, text);
    // Every field line is written even when its value is empty, followed by the goods header with
    // no lines under it.
    EXPECT_EQ(text, Utf8(L"发票种类名称：增值税专用发票\U0001F600\n发票代码：3100\n发票号码：\n开票日期：\n合计金额：\n"
                        L"合计税额：\n价税合计(小写)：113.00\n价税合计(大写)：壹佰壹拾叁圆整\n开票人：\n复核：\n"
                        L"收款人：\n购方名称：\n购方纳税人识别号：\n购方地址电话：\n购方开户行及账号：\n"
                        L"销售方名称：\n销售方纳税人识别号：\n销售方地址电话：\n销售方开户行及账号：\n备注：\n"
                        L"商品清单：\n"));
}

TEST(ResultTexts, InvoiceFieldOrderAndGoodsLines) {
    InvoiceResult invoice;
    invoice.noteDrawer = "D";
    invoice.checker = "C";
    invoice.payee = "P";
    invoice.purchaserName = "buyer";
    invoice.sellerName = "seller";
    invoice.remarks = "R";
    invoice.rows.push_back({"n1", "t1", "u1", "1", "2", "3", "13%", "0.39"});
    invoice.rows.push_back({"n2", "", "", "", "", "", "", ""});
    std::string text;
    FormatInvoice(invoice, text);
    const std::string drawer = Utf8(L"\n开票人：D\n复核：C\n收款人：P\n购方名称：buyer");
    EXPECT_NE(text.find(drawer), std::string::npos);
    // The buyer's block comes before the seller's block.
    EXPECT_LT(text.find(Utf8(L"购方开户行及账号")), text.find(Utf8(L"销售方名称：seller")));
    const std::string goods = Utf8(L"\n备注：R\n商品清单：\n"
                                  L"名称：n1|规格：t1|单位：u1|数量：1|单价：2|金额：3|税率：13%|税额：0.39\n"
                                  L"名称：n2|规格：|单位：|数量：|单价：|金额：|税率：|税额：\n");
    ASSERT_GE(text.size(), goods.size());
    // The goods lines end the text. Each line keeps its eight labels, joined by "|", even when the
    // values are empty.
    EXPECT_EQ(text.substr(text.size() - goods.size()), goods);
}

TEST(ResultTexts, KindLabels) {
    const wchar_t* expected[] = {L"图片识别", L"", L"", L"截图识别", L"身份证识别", L"银行卡识别",
                                 L"驾驶证识别", L"行驶证识别", L"发票", L"营业执照", L""};
    auto job = CRecogCtrl::GetInstance();
    // Kinds 0 to 10 index the table; kinds 1, 2 and 10 have no label.
    for (int kind = 0; kind <= 10; ++kind) {
        job->kind = kind;
        EXPECT_EQ(job->KindLabel(), expected[kind]) << kind;
    }
    // Kinds on either side of the range give an empty label.
    EXPECT_EQ(KindLabelOf(-1), L"");
    EXPECT_EQ(KindLabelOf(11), L"");
}

}  // namespace

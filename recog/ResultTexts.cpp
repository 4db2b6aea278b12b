/*
 * Turns OCR results into the UTF-8 result texts and gives each recognition kind its wide-text
 * label. Field maps become one "key：value" line per entry; an invoice becomes a fixed list of
 * labelled fields followed by one line per goods row. Both formatters append, so a caller may join
 * several results in one string.
 */
#include "ResultTexts.h"

#include "RecogCtrl.h"
#include "TextConvert.h"

namespace {

// The labels are written as wide text here and turned into UTF-8, whatever the source file's
// encoding.
std::string Utf8(const wchar_t* text) { return WideToUtf8(text); }

}  // namespace

void FormatFieldMap(const FieldMap& fields, std::string& out) {
    // The fullwidth colon, converted once per call; for example key "a" and value "b" give
    // "a：b\n".
    const std::string colon = Utf8(L"：");
    for (const auto& field : fields) {
        out += field.first;
        out += colon;
        out += field.second;
        out += '\n';
    }
}

void FormatInvoice(const InvoiceResult& invoice, std::string& out) {
    // Each label is paired with a pointer to the string member it precedes, so one loop writes all
    // fields in this table's order.
    const struct {
        const wchar_t* label;
        const std::string InvoiceResult::*field;
    } kFields[] = {
        {L"发票种类名称：", &InvoiceResult::invoiceType},
        {L"\n发票代码：", &InvoiceResult::invoiceCode},
        {L"\n发票号码：", &InvoiceResult::invoiceNum},
        {L"\n开票日期：", &InvoiceResult::invoiceDate},
        {L"\n合计金额：", &InvoiceResult::totalAmount},
        {L"\n合计税额：", &InvoiceResult::totalTax},
        {L"\n价税合计(小写)：", &InvoiceResult::amountInFigures},
        {L"\n价税合计(大写)：", &InvoiceResult::amountInWords},
        {L"\n开票人：", &InvoiceResult::noteDrawer},
        {L"\n复核：", &InvoiceResult::checker},
        {L"\n收款人：", &InvoiceResult::payee},
        {L"\n购方名称：", &InvoiceResult::purchaserName},
        {L"\n购方纳税人识别号：", &InvoiceResult::purchaserRegisterNum},
        {L"\n购方地址电话：", &InvoiceResult::purchaserAddress},
        {L"\n购方开户行及账号：", &InvoiceResult::purchaserBank},
        {L"\n销售方名称：", &InvoiceResult::sellerName},
        {L"\n销售方纳税人识别号：", &InvoiceResult::sellerRegisterNum},
        {L"\n销售方地址电话：", &InvoiceResult::sellerAddress},
        {L"\n销售方开户行及账号：", &InvoiceResult::sellerBank},
        {L"\n备注：", &InvoiceResult::remarks},
    };
    // Every label after the first begins with a line feed, so the remarks field is closed by the
    // line feed that begins the goods-list heading.
    for (const auto& entry : kFields) {
        out += Utf8(entry.label);
        out += invoice.*entry.field;
    }
    out += Utf8(L"\n商品清单：\n");

    const struct {
        const wchar_t* label;
        const std::string InvoiceRow::*column;
    } kColumns[] = {
        {L"名称：", &InvoiceRow::name},   {L"|规格：", &InvoiceRow::type},    {L"|单位：", &InvoiceRow::unit},
        {L"|数量：", &InvoiceRow::num},   {L"|单价：", &InvoiceRow::price},   {L"|金额：", &InvoiceRow::amount},
        {L"|税率：", &InvoiceRow::taxRate}, {L"|税额：", &InvoiceRow::tax},
    };
    // Columns are joined by the '|' in their labels and each row ends with a line feed; an invoice
    // without rows ends after the heading line.
    for (const InvoiceRow& row : invoice.rows) {
        for (const auto& column : kColumns) {
            out += Utf8(column.label);
            out += row.*column.column;
        }
        out += '\n';
    }
}

// Kinds 1, 2 and any outside 0 to 9 give the empty label.
std::wstring KindLabelOf(int kind) {
    switch (kind) {
        case 0: return L"图片识别";
        case 3: return L"截图识别";
        case 4: return L"身份证识别";
        case 5: return L"银行卡识别";
        case 6: return L"驾驶证识别";
        case 7: return L"行驶证识别";
        case 8: return L"发票";
        case 9: return L"营业执照";
        default: return std::wstring();
    }
}

std::wstring CRecogCtrl::KindLabel() {
    // Kind is read under the job's mutex, as every other reader in these files does.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return KindLabelOf(kind);
}

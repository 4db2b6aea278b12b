/*
 * Turns the OCR service's JSON answers into plain text or the result records. Every lookup goes
 * through the JsonMember, JsonElement, JsonText and JsonInt readers, so a member that is missing
 * or of the wrong type gives an empty text. IsFailedAnswer is meant to be checked first. Then the
 * Read functions for each recognition fill or append to the caller's record without clearing it.
 * Invoice goods rows are placed by each entry's own "row" number rather than by its position in a
 * column.
 */
#include "OcrAnswers.h"

#include "JsonRead.h"
#include "TextConvert.h"

namespace {

// A text of the answer as it came, but for its line ends: a CR LF or a CR alone would come back
// from an edit control or a .txt file as two line ends.
std::string AnswerText(const Json::Value& value) { return ToLineFeeds(JsonText(value)); }

// Each member of "words_result": key = its name, value = its "words".
void ReadWordsMembers(const Json::Value& answer, FieldMap& fields) {
    const Json::Value& words = JsonMember(answer, "words_result");
    if (!words.isObject()) return;
    // Keys come from the answer, so a repeated read overwrites the same keys in the map. Other
    // keys are kept.
    for (const std::string& name : words.getMemberNames()) {
        fields[ToLineFeeds(name)] = AnswerText(JsonMember(words[name], "words"));
    }
}

// The row that an entry of a goods column names, or nothing when its number is out of range.
InvoiceRow* RowOf(const Json::Value& entry, InvoiceResult& result) {
    // The row number is sent as text or a number and is read through its text.
    const int row = StringToInt(JsonText(JsonMember(entry, "row")));
    // Numbers start at 1 and index the whole rows vector. For example, with 3 rows, "row" 3 gives
    // rows[2], while 0 or 4 gives nullptr.
    if (row < 1 || static_cast<size_t>(row) > result.rows.size()) return nullptr;
    return &result.rows[static_cast<size_t>(row) - 1];
}

}  // namespace

bool IsFailedAnswer(const Json::Value& answer, int& code) {
    // A transport failure wins over any service code. It is negated so it cannot be mistaken for a
    // service code, for example curl code 28 becomes -28.
    const int transportCode = JsonInt(JsonMember(answer, "curl_error_code"));
    if (transportCode != 0) {
        code = -transportCode;
        return true;
    }
    const std::string errorCode = JsonText(JsonMember(answer, "error_code"));
    // No error code text means the answer counts as a success, and code is left unchanged.
    if (errorCode.empty()) return false;
    code = StringToInt(errorCode);
    return true;
}

ImageStatus ImageStatusFromText(const std::string& status) {
    static const struct {
        const char* text;
        ImageStatus status;
    } kStatuses[] = {
        {"normal", kImageNormal},   {"reversed_side", kImageReversedSide}, {"non_idcard", kImageNonIdCard},
        {"blurred", kImageBlurred}, {"over_exposure", kImageOverExposure},
    };
    // The comparison is exact and case-sensitive. Any text not in the table, including "unknown",
    // gives kImageOther.
    for (const auto& entry : kStatuses) {
        if (status == entry.text) return entry.status;
    }
    return kImageOther;
}

void ReadGeneralAnswer(const Json::Value& answer, std::string& text) {
    // The array's own length counts, not the "words_result_num" sent beside it.
    const Json::Value& lines = JsonMember(answer, "words_result");
    if (!lines.isArray()) return;
    for (const Json::Value& line : lines) {
        text.append(AnswerText(JsonMember(line, "words"))).append("\n");
    }
}

void ReadIdCardAnswer(const Json::Value& answer, bool back, IdCardResult& result) {
    const Json::Value& status = JsonMember(answer, "image_status");
    // A missing status is passed as "unknown", which no table entry matches, so the side reads as
    // kImageOther.
    const ImageStatus side = ImageStatusFromText(status.isNull() ? "unknown" : JsonText(status));
    (back ? result.backStatus : result.frontStatus) = side;
    // Both sides write into the one map, so a key present on both sides keeps the value from the
    // side read last.
    ReadWordsMembers(answer, result.fields);
}

void ReadBankCardAnswer(const Json::Value& answer, BankCardResult& result) {
    const Json::Value& card = JsonMember(answer, "result");
    result.fields[kBankNameKey] = AnswerText(JsonMember(card, "bank_name"));
    result.fields[kBankCardNumberKey] = AnswerText(JsonMember(card, "bank_card_number"));
    std::string& validDate = result.fields[kBankValidDateKey];
    validDate = AnswerText(JsonMember(card, "valid_date"));
    // The service's "NO VALID" marker for a card without a date is stored as an empty field.
    if (validDate == "NO VALID") validDate.clear();
}

void ReadLicenseAnswer(const Json::Value& answer, LicenseResult& result) { ReadWordsMembers(answer, result.fields); }

void ReadInvoiceAnswer(const Json::Value& answer, InvoiceResult& result) {
    const Json::Value& words = JsonMember(answer, "words_result");
    // Each invoice field is looked up in words_result. A missing key leaves its field empty, and
    // the field is still overwritten.
    auto text = [&words](const char* key) { return AnswerText(JsonMember(words, key)); };
    result.invoiceType = text("InvoiceType");
    result.invoiceCode = text("InvoiceCode");
    result.invoiceNum = text("InvoiceNum");
    result.invoiceDate = text("InvoiceDate");
    result.totalAmount = text("TotalAmount");
    result.totalTax = text("TotalTax");
    result.amountInWords = text("AmountInWords");
    result.amountInFigures = text("AmountInFiguers");  // the service's own spelling
    result.checkCode = text("CheckCode");
    result.payee = text("Payee");
    result.checker = text("Checker");
    result.noteDrawer = text("NoteDrawer");
    result.sellerName = text("SellerName");
    result.sellerRegisterNum = text("SellerRegisterNum");
    result.sellerAddress = text("SellerAddress");
    result.sellerBank = text("SellerBank");
    result.remarks = text("Remarks");
    result.purchaserName = text("PurchaserName");
    result.purchaserRegisterNum = text("PurchaserRegisterNum");
    result.purchaserAddress = text("PurchaserAddress");
    result.purchaserBank = text("PurchaserBank");
    result.password = text("Password");

    // A goods column that is not an array counts as absent.
    const Json::Value& names = JsonMember(words, "CommodityName");
    // Without a name column no rows are added, and every other goods column is ignored.
    if (!names.isArray() || names.empty()) return;
    const Json::ArrayIndex count = names.size();
    // New rows are appended after any existing ones. For example, 3 names on a record that already
    // has 2 rows gives 5 rows, and entries with "row" 1 to 5 can fill any of them.
    result.rows.resize(result.rows.size() + count);
    static const struct {
        const char* key;
        std::string InvoiceRow::*field;
    } kColumns[] = {
        {"CommodityType", &InvoiceRow::type},       {"CommodityUnit", &InvoiceRow::unit},
        {"CommodityNum", &InvoiceRow::num},         {"CommodityPrice", &InvoiceRow::price},
        {"CommodityAmount", &InvoiceRow::amount},   {"CommodityTaxRate", &InvoiceRow::taxRate},
        {"CommodityTax", &InvoiceRow::tax},
    };
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        // A name is placed by its own "row" value, not by its position i.
        if (InvoiceRow* row = RowOf(names[i], result)) row->name = AnswerText(JsonMember(names[i], "word"));
        for (const auto& column : kColumns) {
            // Other columns are matched to the name by the same index i. A column that is shorter
            // or missing gives null and is skipped.
            const Json::Value& entry = JsonElement(JsonMember(words, column.key), i);
            if (entry.isNull()) continue;
            if (InvoiceRow* row = RowOf(entry, result)) row->*column.field = AnswerText(JsonMember(entry, "word"));
        }
    }
}

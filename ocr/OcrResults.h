#pragma once
// Result records of the card and invoice recognitions. Texts are narrow: code page 936 where
// they come from words of the answer, the answer's ASCII bytes for codes, numbers and dates.
#include <string>
#include <vector>

#include "ParamMap.h"

// Status of one ID-card side, from the answer's "image_status".
enum ImageStatus {
    kImageNormal = 0,
    kImageReversedSide = 1,
    kImageNonIdCard = 2,
    kImageBlurred = 3,
    kImageOverExposure = 4,
    kImageOther = 5,  // also the value before recognition
};

struct IdCardResult {
    ParamMap fields;  // both sides end up in the one map
    int frontStatus = kImageOther;
    int backStatus = kImageOther;
};

// The three keys of a bank card's fields, in code page 936.
constexpr char kBankNameKey[] = "\xD2\xF8\xD0\xD0\xC3\xFB";      // 银行名, converted
constexpr char kBankCardNumberKey[] = "\xBF\xA8\xBA\xC5";          // 卡号, as received
constexpr char kBankValidDateKey[] = "\xD3\xD0\xD0\xA7\xC6\xDA";  // 有效期, as received, "" for "NO VALID"

struct BankCardResult {
    ParamMap fields;  // kBankNameKey, kBankCardNumberKey, kBankValidDateKey
};

// Driving licence, vehicle licence and business licence.
struct LicenseResult {
    ParamMap fields;
};

struct InvoiceRow {
    std::string name;
    std::string type;
    std::string unit;
    std::string num;
    std::string price;
    std::string amount;
    std::string taxRate;
    std::string tax;
};

struct InvoiceResult {
    std::string invoiceType;
    std::string invoiceCode;
    std::string invoiceNum;
    std::string invoiceDate;
    std::string totalAmount;
    std::string totalTax;
    std::string amountInWords;
    std::string amountInFigures;
    std::string checkCode;
    std::string payee;
    std::string checker;
    std::string noteDrawer;
    std::string sellerName;
    std::string sellerRegisterNum;
    std::string sellerAddress;
    std::string sellerBank;
    std::string remarks;
    std::string purchaserName;
    std::string purchaserRegisterNum;
    std::string purchaserAddress;
    std::string purchaserBank;
    std::string password;
    std::vector<InvoiceRow> rows;  // numbered from 1 by the answer's "row" values
};

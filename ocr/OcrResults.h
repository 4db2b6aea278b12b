#pragma once
// Result records of the card and invoice recognitions. Texts are UTF-8 as the answer sent them,
// with line feeds alone as line ends.
#include <string>
#include <vector>

#include "FieldMap.h"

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
    FieldMap fields;  // both sides end up in the one map
    int frontStatus = kImageOther;
    int backStatus = kImageOther;
};

// The three keys of a bank card's fields, in UTF-8.
constexpr char kBankNameKey[] = "\xE9\x93\xB6\xE8\xA1\x8C\xE5\x90\x8D";       // 银行名
constexpr char kBankCardNumberKey[] = "\xE5\x8D\xA1\xE5\x8F\xB7";                 // 卡号
constexpr char kBankValidDateKey[] = "\xE6\x9C\x89\xE6\x95\x88\xE6\x9C\x9F";  // 有效期, "" for "NO VALID"

struct BankCardResult {
    FieldMap fields;  // kBankNameKey, kBankCardNumberKey, kBankValidDateKey
};

// Driving licence, vehicle licence and business licence.
struct LicenseResult {
    FieldMap fields;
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

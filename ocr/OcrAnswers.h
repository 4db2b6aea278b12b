#pragma once
// Reading of the OCR service's answers into text lines and result records. Members that an
// answer lacks, or that have an unexpected JSON type, read as empty.
#include <json/json.h>

#include <string>

#include "OcrResults.h"

// True when the answer reports a failure: minus its "curl_error_code", or its "error_code"
// (a number, or a text read as a number). Nothing is to be read from such an answer.
bool IsFailedAnswer(const Json::Value& answer, int& code);

ImageStatus ImageStatusFromText(const std::string& status);

// Appends each line of "words_result" with a line feed.
void ReadGeneralAnswer(const Json::Value& answer, std::string& text);
void ReadIdCardAnswer(const Json::Value& answer, bool back, IdCardResult& result);
void ReadBankCardAnswer(const Json::Value& answer, BankCardResult& result);
void ReadLicenseAnswer(const Json::Value& answer, LicenseResult& result);
void ReadInvoiceAnswer(const Json::Value& answer, InvoiceResult& result);

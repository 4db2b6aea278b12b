/*
 * Orders field names by their code page 936 bytes and falls back to their UTF-8 bytes, so distinct
 * names never compare equal.
 */
#include "FieldMap.h"

#include "TextConvert.h"

bool FieldNameOrder::operator()(const std::string& left, const std::string& right) const {
    const std::string leftGbk = TextToAnsi(Utf8ToWide(left));
    const std::string rightGbk = TextToAnsi(Utf8ToWide(right));
    // std::string compares its bytes as unsigned.
    if (leftGbk != rightGbk) return leftGbk < rightGbk;
    return left < right;
}

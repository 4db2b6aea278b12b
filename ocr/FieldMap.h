#pragma once
// The labelled fields of a card or licence: UTF-8 name to UTF-8 value.
#include <map>
#include <string>

// Users know the fields in the order of their names' code page 936 bytes (the bank card's
// "卡号", "银行名", "有效期"); names that read alike there keep a fixed order by their own bytes.
struct FieldNameOrder {
    bool operator()(const std::string& left, const std::string& right) const;
};

using FieldMap = std::map<std::string, std::string, FieldNameOrder>;

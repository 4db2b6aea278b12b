#include "JsonRead.h"

#include <memory>

bool ParseJson(const char* begin, const char* end, Json::Value& root, bool strict) {
    Json::CharReaderBuilder builder;
    if (strict) {
        builder["allowComments"] = false;
        builder["strictRoot"] = true;
    }
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    try {
        // Deeply nested input makes the reader throw.
        if (!reader->parse(begin, end, &parsed, nullptr)) return false;
    } catch (const std::exception&) {
        return false;
    }
    root.swap(parsed);
    return true;
}

namespace {
const Json::Value& Absent() {
    static const Json::Value absent;
    return absent;
}
}  // namespace

const Json::Value& JsonMember(const Json::Value& value, const char* key) {
    if (!value.isObject()) return Absent();
    const Json::Value* member = value.find(key, key + std::char_traits<char>::length(key));
    return member ? *member : Absent();
}

const Json::Value& JsonElement(const Json::Value& value, Json::ArrayIndex index) {
    if (!value.isArray() || index >= value.size()) return Absent();
    return value[index];
}

bool IsJsonScalar(const Json::Value& value) {
    return value.isNull() || value.isString() || value.isBool() || value.isNumeric();
}

std::string JsonText(const Json::Value& value) {
    if (value.isNull() || !IsJsonScalar(value)) return std::string();
    return value.asString();
}

int JsonInt(const Json::Value& value) { return value.isInt() ? value.asInt() : 0; }

bool JsonBool(const Json::Value& value) {
    return (value.isBool() || value.isNumeric()) && value.asBool();
}

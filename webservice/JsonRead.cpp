/*
 * Thin wrappers over the jsoncpp reader and value accessors that never let an exception reach the
 * caller. When the input is not of the kind asked for, they fall back to false, a shared null
 * value or empty text.
 */
#include "JsonRead.h"

#include <memory>

bool ParseJson(const char* begin, const char* end, Json::Value& root, bool strict) {
    Json::CharReaderBuilder builder;
    if (strict) {
        builder["allowComments"] = false;
        builder["strictRoot"] = true;
    }
    // Parsing into a local and swapping only on success leaves root untouched when the text cannot
    // be read.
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

const Json::Value& JsonMember(const Json::Value& value, const char* key) {
    // A static null value lets a missing member still be returned by reference.
    static const Json::Value absent;
    if (!value.isObject()) return absent;
    const Json::Value* member = value.find(key, key + std::char_traits<char>::length(key));
    return member ? *member : absent;
}

bool IsJsonScalar(const Json::Value& value) {
    return value.isNull() || value.isString() || value.isBool() || value.isNumeric();
}

std::string JsonText(const Json::Value& value) {
    // Arrays and objects give "", as null does; asString turns numbers and booleans into their
    // text.
    if (value.isNull() || !IsJsonScalar(value)) return std::string();
    return value.asString();
}

bool JsonBool(const Json::Value& value) {
    // A number counts as true when nonzero, for example 0 gives false and 2 gives true; strings
    // are always false.
    return (value.isBool() || value.isNumeric()) && value.asBool();
}

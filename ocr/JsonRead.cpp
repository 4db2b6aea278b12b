/*
 * Safe readers of jsoncpp values: each function checks the value's type first and returns a shared
 * null value, an empty text or 0 instead of throwing or touching a missing member.
 */
#include "JsonRead.h"

namespace {
const Json::Value& Null() {
    // A reference to this one static null stays valid after the call, which a returned temporary
    // would not.
    static const Json::Value null;
    return null;
}
}  // namespace

const Json::Value& Member(const Json::Value& object, const char* name) {
    if (!object.isObject()) return Null();
    // find takes an explicit end pointer and never adds the member, unlike operator[].
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    return member ? *member : Null();
}

const Json::Value& Element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return Null();
    return array[index];
}

std::string ReadText(const Json::Value& value) {
    if (value.isString() || value.isNumeric() || value.isBool()) return value.asString();
    return std::string();
}

int ReadInt(const Json::Value& value) { return value.isInt() ? value.asInt() : 0; }

#pragma once
// Reading JSON from outside without exceptions: a member of an unexpected type reads as absent.
#include <json/json.h>

#include <string>

// Parses the whole text. strict: the top level must be an object or an array and comments are
// refused; otherwise comments are allowed and any value may stand at the top.
bool ParseJson(const char* begin, const char* end, Json::Value& root, bool strict = false);

// The member of an object; null when value is not an object or has no such member.
const Json::Value& JsonMember(const Json::Value& value, const char* key);
// Element index of an array; null when value is not an array or is shorter.
const Json::Value& JsonElement(const Json::Value& value, Json::ArrayIndex index);
// A text, number or boolean as text; "" for anything else.
std::string JsonText(const Json::Value& value);
// An integer that fits into int; 0 for anything else.
int JsonInt(const Json::Value& value);
// True only for true and for a number other than 0.
bool JsonBool(const Json::Value& value);
// Null, a text, a number or a boolean: what JsonText can read.
bool IsJsonScalar(const Json::Value& value);

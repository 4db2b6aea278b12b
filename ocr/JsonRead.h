#pragma once
// Readers of the OCR service's answers that never throw: jsoncpp refuses member access on
// anything but an object and conversions between unrelated types, and an answer's members
// may have any type. A member of an unexpected type reads as absent.
#include <json/json.h>

#include <string>

// The member of an object, or null when the value is no object or lacks it.
const Json::Value& Member(const Json::Value& object, const char* name);
// Element i of an array, or null when the value is no array or is shorter.
const Json::Value& Element(const Json::Value& array, Json::ArrayIndex index);
// A text as it stands, a number as its digits; "" for anything else.
std::string ReadText(const Json::Value& value);
// An integer that fits into int; 0 for anything else.
int ReadInt(const Json::Value& value);

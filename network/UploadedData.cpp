/*
 * Holds one piece of data to upload: a FIELD kind with a key and a value, each read, set and
 * compared on its own. A default object has the CONTENTS kind and an empty key and value.
 */
#include "Http/UploadedData.h"

#include <utility>

namespace Http {

UploadedData::UploadedData() : field_(CONTENTS) {}

UploadedData::UploadedData(FIELD field, const std::string& key, const std::string& value)
    : field_(field), key_(key), value_(value) {}

UploadedData::UploadedData(const UploadedData& other) = default;

// The field is copied and the two strings are moved, which leaves the source's key and value valid
// but unspecified.
UploadedData::UploadedData(UploadedData&& other)
    : field_(other.field_), key_(std::move(other.key_)), value_(std::move(other.value_)) {}

UploadedData& UploadedData::operator=(const UploadedData& other) = default;

bool UploadedData::operator==(const UploadedData& other) const {
    return field_ == other.field_ && key_ == other.key_ && value_ == other.value_;
}

UploadedData::FIELD UploadedData::Field() const { return field_; }
void UploadedData::Field(FIELD field) { field_ = field; }
const std::string& UploadedData::Key() const { return key_; }
void UploadedData::Key(const std::string& key) { key_ = key; }
const std::string& UploadedData::Value() const { return value_; }
void UploadedData::Value(const std::string& value) { value_ = value; }

}  // namespace Http

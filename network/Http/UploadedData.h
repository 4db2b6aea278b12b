#pragma once
// One part of a multipart form.
#include <string>

#include "NetWorkExport.h"

namespace Http {

class NETWORK_API UploadedData {
public:
    enum FIELD {
        CONTENTS = 0,  // the value is the part's content
        FILE_PATH = 1, // the value is the path of a file whose content is sent
    };

    // Key and value empty; the field kind is left for Field to set.
    UploadedData();
    UploadedData(FIELD field, const std::string& key, const std::string& value);
    UploadedData(const UploadedData& other);
    UploadedData(UploadedData&& other);
    UploadedData& operator=(const UploadedData& other);
    bool operator==(const UploadedData& other) const;

    FIELD Field() const;
    void Field(FIELD field);
    const std::string& Key() const;
    void Key(const std::string& key);
    const std::string& Value() const;
    void Value(const std::string& value);

private:
    FIELD field_;
    std::string key_;
    std::string value_;
};

}  // namespace Http

#pragma once
#include <map>
#include <string>

// Query pairs, form fields, header lines and options of the OCR client. Everything written
// from it comes out in byte order of the keys.
using ParamMap = std::map<std::string, std::string>;

#pragma once
// Helpers of the OCR client tests: trust in the stand-in's CA for WinINet, pictures made with
// GDI+, and small file helpers.
#include <json/json.h>

#include <string>

#include "ServiceSettings.h"
#include "StandinControl.h"
#include "TestFiles.h"
#include "TestPictures.h"

namespace ocrtest {

// Adds the stand-in's test CA to the prefix's LocalMachine "Root" store, where WinINet
// looks for it. Returns false when that failed.
bool TrustStandinCaForWinInet();

// The stand-in's address with its CA, as config.ini beside the program gives them.
ServiceSettings StandinSettings();

using testpictures::MakePicture;
using testpictures::PictureKind;
using testpictures::PictureSize;

using testfiles::FileExists;
using testfiles::ReadBytes;
using testfiles::WriteBytes;
// A path inside the run's scratch folder.
std::wstring WorkPath(const std::wstring& name);

// One answer spec for the stand-in's scripts.
Json::Value JsonAnswer(const Json::Value& body);
using standin::ParseJson;

}  // namespace ocrtest

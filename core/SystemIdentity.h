#pragma once
// Facts about this Windows installation that the web-service requests carry, in UTF-8 as they
// go on the wire. Each reads the registry anew and gives "unknown" when the value is missing,
// empty or not text.
#include <string>

// "CurrentVersion" of HKLM\Software\Microsoft\Windows NT\CurrentVersion.
std::string GetWindowsVersion();
// "ProductName" of the same key.
std::string GetWindowsName();
// "PackageName" of HKLM\Software\<OriginalFilename of the version block>_Zarvo.
std::string GetPackageName();

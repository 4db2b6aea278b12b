/*
 * Backs the update tests with three helpers and one recorder. The test root certificate is read
 * from a resource built into the test program, and installers are read from the program's own
 * folder. RecordedEnding keeps the current installer-start hooks and replaces them with lambdas
 * that append to two static lists, then puts the kept hooks back when it is destroyed. The lists
 * are shared by every instance, and each new recorder clears them.
 */
#include "UpdateTestSupport.h"

#include "TestFiles.h"
#include "UiTestKit.h"

namespace updatetest {

namespace {
constexpr int kTestRootResource = 201;

// Returns an empty string when the resource is missing or cannot be loaded; otherwise the bytes
// are copied out of the locked resource.
std::string ResourceBytes(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) return std::string();
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
}
}  // namespace

bool TrustTestRoot() { return testfiles::TrustRootCertificate(ResourceBytes(kTestRootResource)); }

std::string ProgramFileBytes(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Cutting just after the last backslash keeps the folder together with its separator, so the
    // name can be appended directly.
    folder.resize(folder.rfind(L'\\') + 1);
    return testfiles::ReadBytes(folder + name);
}

bool WaitForFile(const std::wstring& path, int ms) {
    return uitest::PumpUntil([&path] { return testfiles::FileExists(path); }, ms);
}

std::vector<HWND> RecordedEnding::ends;
std::vector<std::string> RecordedEnding::pages;

RecordedEnding::RecordedEnding() : saved(GetInstallerStartHooks()) {
    ends.clear();
    pages.clear();
    GetInstallerStartHooks() = {[](HWND mainWindow) { ends.push_back(mainWindow); },
                                [](const std::string& url) { pages.push_back(url); }};
}

RecordedEnding::~RecordedEnding() { GetInstallerStartHooks() = saved; }

}  // namespace updatetest

/*
 * Reads a program file's version resource into CVersionInfoHelp. Load fetches the whole block,
 * takes the four numbers from the fixed part and five strings from the first language listed;
 * VersionText formats the numbers. GetInstance loads the running program's block once and hands
 * out shared references to it.
 */
#include "VersionInfoHelp.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "ProgramFolder.h"

std::shared_ptr<CVersionInfoHelp> CVersionInfoHelp::GetInstance() {
    // Made once, thread-safely, and never destroyed: threads that are not joined at exit
    // (the recognition worker, NetWork's worker) may still read it.
    static const auto* instance = [] {
        auto created = std::make_shared<CVersionInfoHelp>();
        created->Load(GetProgramPath());
        return new std::shared_ptr<CVersionInfoHelp>(std::move(created));
    }();
    return *instance;
}

CVersionInfoHelp::CVersionInfoHelp() = default;
CVersionInfoHelp::~CVersionInfoHelp() = default;

bool CVersionInfoHelp::Load(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A file without a version resource, or one that cannot be read, leaves every field as it was.
    if (size == 0) return false;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return false;

    bool found = false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        // Each 32-bit half holds two 16-bit numbers: a dwFileVersionMS of 0x00010000 gives major 1
        // and minor 0.
        major = HIWORD(fixed->dwFileVersionMS);
        minor = LOWORD(fixed->dwFileVersionMS);
        build = HIWORD(fixed->dwFileVersionLS);
        revision = LOWORD(fixed->dwFileVersionLS);
        found = true;
    }

    WORD* translation = nullptr;
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                       &length) &&
        translation && length >= 2 * sizeof(WORD)) {
        // Only the first language and code page pair is used. Without a translation table, the
        // strings keep their values and the result depends on the fixed part alone.
        const unsigned language = translation[0];
        const unsigned codePage = translation[1];
        QueryString(data.data(), L"ProductName", language, codePage, ProductName);
        QueryString(data.data(), L"CompanyName", language, codePage, CompanyName);
        QueryString(data.data(), L"LegalCopyright", language, codePage, LegalCopyright);
        QueryString(data.data(), L"OriginalFilename", language, codePage, OriginalFilename);
        QueryString(data.data(), L"InternalName", language, codePage, InternalName);
    }
    return found;
}

std::wstring CVersionInfoHelp::VersionText() const {
    wchar_t text[64] = {};
    swprintf(text, sizeof(text) / sizeof(text[0]), L"%d.%d.%d.%d", major, minor, build, revision);
    return text;
}

void CVersionInfoHelp::QueryString(const void* data, const wchar_t* name, unsigned language, unsigned codePage,
                                   std::wstring& value) {
    wchar_t query[MAX_PATH] = {};
    swprintf(query, MAX_PATH, L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage, name);
    wchar_t* text = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data, query, reinterpret_cast<void**>(&text), &length) && text) value.assign(text);
}

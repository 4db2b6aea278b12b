#pragma once
// The version block of a program file: file version numbers and five of its strings.
#include <cstdint>
#include <memory>
#include <string>

class CVersionInfoHelp {
public:
    // The running program's own block, read once at the first call.
    static std::shared_ptr<CVersionInfoHelp> GetInstance();

    CVersionInfoHelp();
    ~CVersionInfoHelp();

    // Fills the fields from the version resource of the file; true when the fixed file
    // information was found. Strings missing from the block keep their values.
    bool Load(const std::wstring& path);

    // "major.minor.build.revision", as the web service expects it.
    std::wstring VersionText() const;

    std::uint16_t revision = 0;
    std::uint16_t build = 0;
    std::uint16_t minor = 0;
    std::uint16_t major = 0;
    std::wstring ProductName;
    std::wstring CompanyName;
    std::wstring LegalCopyright;
    std::wstring OriginalFilename;
    std::wstring InternalName;

private:
    static void QueryString(const void* data, const wchar_t* name, unsigned language, unsigned codePage,
                            std::wstring& value);
};

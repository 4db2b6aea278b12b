// Appends to .docx packages whose central directory was damaged: each one must be refused as not
// ours and left byte for byte as it was, never written into and left a broken ZIP.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DocxPackage.h"
#include "TestEnv.h"
#include "TestFiles.h"

namespace {

std::uint32_t Get16(const std::string& d, size_t at) {
    return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
}
std::uint32_t Get32(const std::string& d, size_t at) { return Get16(d, at) | (Get16(d, at + 2) << 16); }
void Set16(std::string& d, size_t at, std::uint32_t value) {
    d[at] = static_cast<char>(value & 0xFF);
    d[at + 1] = static_cast<char>(value >> 8);
}
void Set32(std::string& d, size_t at, std::uint32_t value) {
    Set16(d, at, value & 0xFFFF);
    Set16(d, at + 2, value >> 16);
}

// A sound package of one text, with where its directory and the document part's entry lie.
struct Package {
    std::string bytes;
    size_t directoryAt = 0;
    size_t directorySize = 0;
    size_t entryAt = 0;  // the document part's central header: the last one
};

Package SoundPackage() {
    Package package;
    const std::wstring path = testenv::WorkDir() + L"\\sound.docx";
    EXPECT_EQ(WriteNewDocx(path, L"first\n"), kConverted);
    package.bytes = testfiles::ReadBytes(path);
    const size_t end = package.bytes.size() - 22;
    package.directorySize = Get32(package.bytes, end + 12);
    package.directoryAt = Get32(package.bytes, end + 16);
    package.entryAt = package.bytes.rfind("PK\x01\x02");
    return package;
}

// The package with its directory cut to `kept` bytes and the end record told so.
std::string DirectoryCut(const Package& package, size_t kept) {
    std::string bytes = package.bytes.substr(0, package.directoryAt + kept) + package.bytes.substr(package.bytes.size() - 22);
    Set32(bytes, bytes.size() - 22 + 12, static_cast<std::uint32_t>(kept));
    return bytes;
}

struct Case {
    std::string what;
    std::string bytes;
};

std::vector<Case> DamagedPackages() {
    const Package sound = SoundPackage();
    const size_t extraLengthAt = sound.entryAt + 30;
    const size_t extraLength = Get16(sound.bytes, extraLengthAt);
    std::vector<Case> cases;
    // The state field cut short, its own header still claiming the whole field: the entry's extra
    // length tells, and the directory ends, where it was cut.
    for (size_t kept = 0; kept < extraLength; ++kept) {
        std::string bytes = DirectoryCut(sound, sound.directorySize - (extraLength - kept));
        Set16(bytes, extraLengthAt, static_cast<std::uint32_t>(kept));
        cases.push_back({"state field cut to " + std::to_string(kept) + " bytes", bytes});
    }
    // The same field inside an extra too short for it, the directory left whole.
    for (size_t kept = 0; kept < extraLength; ++kept) {
        std::string bytes = sound.bytes;
        Set16(bytes, extraLengthAt, static_cast<std::uint32_t>(kept));
        cases.push_back({"extra length " + std::to_string(kept), bytes});
    }
    // The field's header claiming more than the extra holds.
    for (std::uint32_t claimed : {6u, 7u, 0xFFFFu}) {
        std::string bytes = sound.bytes;
        Set16(bytes, sound.entryAt + 46 + Get16(bytes, sound.entryAt + 28) + 2, claimed);
        cases.push_back({"field size " + std::to_string(claimed), bytes});
    }
    // The directory cut anywhere.
    for (size_t kept = 0; kept < sound.directorySize; ++kept) {
        cases.push_back({"directory cut to " + std::to_string(kept) + " bytes", DirectoryCut(sound, kept)});
    }
    return cases;
}

TEST(DamagedPackage, AppendsAreRefusedAndLeaveTheFileAsItWas) {
    const std::wstring path = testenv::WorkDir() + L"\\damaged.docx";
    ASSERT_TRUE(testfiles::WriteBytes(path, SoundPackage().bytes));
    ASSERT_EQ(AppendDocx(path, L"second\n"), kConverted) << "the undamaged package takes an append";

    for (const Case& c : DamagedPackages()) {
        ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
        EXPECT_EQ(AppendDocx(path, L"second\n"), kNotAppendable) << c.what;
        EXPECT_TRUE(testfiles::ReadBytes(path) == c.bytes) << c.what << ": the file was changed";
    }
}

}  // namespace

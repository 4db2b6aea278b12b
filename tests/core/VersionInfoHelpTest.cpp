/*
 * Tests CVersionInfoHelp, which loads a file's version resource into public fields: four version
 * numbers and five strings. Load returns false for a missing file and for a file without version
 * data, and in both cases leaves the numbers at zero and the strings empty. VersionText formats
 * the four numbers, and GetInstance hands out one shared object read from the program's own file.
 * The test DLLs are found in the program folder.
 */
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "VersionInfoHelp.h"

namespace {

// Expected results for one file; an empty string stands for a value the resource does not hold.
struct VersionCase {
    const wchar_t* file;
    bool found;
    int major, minor, build, revision;
    const wchar_t* productName;
    const wchar_t* companyName;
    const wchar_t* legalCopyright;
    const wchar_t* originalFilename;
    const wchar_t* internalName;
};

TEST(VersionInfoHelp, LoadsFixedVersionAndStrings) {
    const VersionCase cases[] = {
        {L"version_1234.dll", true, 1, 2, 3, 4, L"Test Product", L"Test Company", L"Test Copyright", L"TestOriginal",
         L"TestInternal"},
        {L"version_no_copyright.dll", true, 7, 0, 65535, 9, L"P", L"C", L"", L"O", L"I"},
        {L"version_none.dll", false, 0, 0, 0, 0, L"", L"", L"", L"", L""},
        {L"no_such_file.dll", false, 0, 0, 0, 0, L"", L"", L"", L"", L""},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << static_cast<const void*>(c.file));
        // A fresh object for each case, so a failed Load is checked against defaults and not
        // against values left by the case before.
        CVersionInfoHelp info;
        EXPECT_EQ(c.found, info.Load(GetProgramFolder() + c.file));
        EXPECT_EQ(c.major, info.major);
        EXPECT_EQ(c.minor, info.minor);
        EXPECT_EQ(c.build, info.build);
        EXPECT_EQ(c.revision, info.revision);
        EXPECT_EQ(c.productName, info.ProductName);
        EXPECT_EQ(c.companyName, info.CompanyName);
        EXPECT_EQ(c.legalCopyright, info.LegalCopyright);
        EXPECT_EQ(c.originalFilename, info.OriginalFilename);
        EXPECT_EQ(c.internalName, info.InternalName);
    }
}

TEST(VersionInfoHelp, VersionTextHasNoLeadingZeros) {
    CVersionInfoHelp info;
    ASSERT_TRUE(info.Load(GetProgramFolder() + L"version_no_copyright.dll"));
    // Each part is printed as a plain decimal: 0 stays "0" and 65535 gets no padding.
    EXPECT_EQ(L"7.0.65535.9", info.VersionText());
}

TEST(VersionInfoHelp, InstanceIsTheProgramsOwnBlockMadeOnce) {
    // Both calls must return the same object, so the block is read once and shared.
    auto first = CVersionInfoHelp::GetInstance();
    auto second = CVersionInfoHelp::GetInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    // These strings come from the program's own version resource, not from a test DLL.
    EXPECT_EQ(L"Velmora", first->InternalName);
    EXPECT_EQ(L"Brannox", first->OriginalFilename);
}

}  // namespace

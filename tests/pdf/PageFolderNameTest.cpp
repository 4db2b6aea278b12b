#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageFolderName.h"

namespace {

TEST(PageFolderName, KeepsAPlainNameWithoutItsLastExtension) {
    const struct {
        const wchar_t* input;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\in\\scan.2024.pdf", L"scan.2024"},
        {L"C:\\in\\report.PDF", L"report"},
        {L"C:\\in\\noext", L"noext"},
        {L"D:/mixed/slashes/paper.pdf", L"paper"},
        {L"C:\\in\\\x62A5\x544A.pdf", L"\x62A5\x544A"},  // Chinese names stay
    };
    for (const auto& c : cases) EXPECT_EQ(MakePageFolderName(c.input, {}), c.folder) << c.input;
}

TEST(PageFolderName, UnsafeNamesGetAFixedOne) {
    const wchar_t* const inputs[] = {
        L"C:\\in\\...pdf",        // stem ".." would be the parent folder
        L"C:\\in\\..pdf",         // stem "."
        L"C:\\in\\.pdf",          // empty stem
        L"C:\\in\\name. .pdf",    // trailing dot and blank vanish on Windows
        L"C:\\in\\ lead.pdf",
        L"C:\\in\\con.pdf",       // device names
        L"C:\\in\\LPT1.pdf",
        L"C:\\in\\a\x0001" L"b.pdf",
        L"C:\\in\\emoji\xD83D\xDE00.pdf",  // not in code page 936: the OCR client could not open it
    };
    for (const wchar_t* input : inputs) EXPECT_EQ(MakePageFolderName(input, {}), L"pdf") << input;
}

TEST(PageFolderName, RepeatedNamesAreNumbered) {
    std::vector<std::wstring> taken;
    const wchar_t* const inputs[] = {L"C:\\a\\scan.pdf", L"C:\\b\\SCAN.pdf", L"C:\\c\\scan.pdf",
                                     L"C:\\d\\...pdf", L"C:\\e\\..pdf", L"C:\\f\\pdf.pdf"};
    const wchar_t* const expected[] = {L"scan", L"SCAN_2", L"scan_3", L"pdf", L"pdf_2", L"pdf_3"};
    for (size_t i = 0; i < sizeof(inputs) / sizeof(inputs[0]); ++i) {
        std::wstring name = MakePageFolderName(inputs[i], taken);
        EXPECT_EQ(name, expected[i]) << inputs[i];
        taken.push_back(name);
    }
    // A number that a real file name already took is skipped.
    EXPECT_EQ(MakePageFolderName(L"C:\\g\\x.pdf", {L"x", L"x_2"}), L"x_3");
}

}  // namespace

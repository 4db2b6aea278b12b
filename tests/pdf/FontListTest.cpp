// The process's list of installed fonts is made when the first document opens: made by the first
// page that needs a font, it would be paid for from that page's time budget.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PdfDocument.h"
#include "PdfTestSupport.h"
#include "SystemFontList.h"

namespace {

TEST(FontList, IsMadeWhenTheFirstDocumentOpensBeforeAnyPage) {
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring fonts = std::wstring(windows) + L"\\Fonts\\";
    CreateDirectoryW(fonts.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(pdftest::Fixture(L"fonts\\arial.ttf").c_str(), (fonts + L"arial.ttf").c_str(), FALSE));
    ASSERT_EQ(find_system_font("Arial"), nullptr);

    CPdfDocument document;
    ASSERT_EQ(document.Open(pdftest::Fixture(L"three-pages.pdf")), CPdfDocument::kOpened);
    EXPECT_NE(find_system_font("Arial"), nullptr);
}

}  // namespace

#pragma once
// Shared by the PDF tests: fixture paths, GDI+ for the test process, picture sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

#include "PdfDocument.h"

namespace pdftest {

// A path of the host (the build's side) as a Windows path.
std::wstring HostPath(const std::string& unixPath);
// A file made by make_fixtures.py, as a Windows path.
std::wstring Fixture(const std::wstring& name);
std::string FixtureUtf8(const std::wstring& name);
// Starts GDI+ once for the process, as the program does at start-up.
void StartGdiPlus();
// Size of a picture file read by GDI+; false when it cannot be read.
bool PictureSize(const std::wstring& path, UINT& width, UINT& height);
// Opens a fixture and draws its first page at one pixel per point into document.page().
bool RenderFirstPage(CPdfDocument& document, const std::wstring& name);
// Keeps a rendered page as <artifacts>/<name>.png for a look; true when written.
bool SavePageArtifact(const CPdfPage& page, const std::wstring& name);
// Copies the fallback font as the build ships it beside the test program (the launcher stages
// only programs and libraries); true when it is there.
bool PlaceShippedFallbackFont();
// Copies every file of a fixture folder into the Windows fonts folder; true when all were copied.
// The process's font list is made once: call this before the first document opens.
bool InstallFixtureFonts(const std::wstring& folder);

// The fonts of a test program, set before its first document opens: a fixture folder's fonts in
// the Windows fonts folder (none for an empty name) and the shipped fallback font beside the
// program. Register it with ::testing::AddGlobalTestEnvironment.
class FontsEnvironment : public ::testing::Environment {
public:
    explicit FontsEnvironment(std::wstring fixtureFonts) : fixtureFonts_(std::move(fixtureFonts)) {}
    void SetUp() override {
        if (!fixtureFonts_.empty()) {
            ASSERT_TRUE(InstallFixtureFonts(fixtureFonts_));
        }
        ASSERT_TRUE(PlaceShippedFallbackFont());
    }

private:
    std::wstring fixtureFonts_;
};
// A new empty folder inside the test's work folder.
std::wstring NewFolder(const std::wstring& name);

}  // namespace pdftest

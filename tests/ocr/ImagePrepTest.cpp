// Picture preparation: kind check, size limits, re-encoding, result codes, and the prepared
// picture gone once its bytes were read.
#include <gtest/gtest.h>
#include <windows.h>

#include "ImagePrep.h"
#include "OcrTestSupport.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

using ocrtest::PictureKind;

struct Sent {
    int code = -1;
    std::string bytes;
    unsigned width = 0;
    unsigned height = 0;
};

Sent Prepare(const std::string& path) {
    Sent sent;
    sent.bytes = "untouched";
    sent.code = LoadImageForOcr(path, sent.bytes);
    if (sent.code == 0) {
        const std::wstring copy = testenv::WorkDir() + L"\\sent.bin";
        EXPECT_TRUE(ocrtest::WriteBytes(copy, sent.bytes));
        ocrtest::PictureSize(copy, sent.width, sent.height);
    }
    return sent;
}

bool IsJpeg(const std::string& bytes) { return bytes.size() > 2 && bytes.compare(0, 2, "\xFF\xD8") == 0; }

TEST(ImagePrep, PicturesWithinOrBroughtWithinTheLimits) {
    const struct {
        const wchar_t* name;
        PictureKind kind;
        unsigned width, height;
        bool sentAsItIs;
        unsigned sentWidth, sentHeight;
    } cases[] = {
        {L"a.png", PictureKind::Png, 3000, 2000, false, 3000, 2000},
        {L"b.jpg", PictureKind::Jpeg, 3000, 2000, true, 3000, 2000},
        {L"c.jpg", PictureKind::Jpeg, 5000, 3000, false, 4096, 2457},
        {L"d.bmp", PictureKind::Bmp, 10, 100, false, 15, 150},
        {L"f.bmp", PictureKind::Bmp, 4231, 100, false, 4095, 96},
        {L"g.jpg", PictureKind::Jpeg, 15, 4096, true, 15, 4096},
        {L"h.png", PictureKind::Png, 1, 1, false, 15, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        const std::wstring path = testenv::WorkDir() + L"\\" + c.name;
        ASSERT_TRUE(ocrtest::MakePicture(path, c.kind, c.width, c.height));
        // A stale prepared picture is never what gets sent.
        ASSERT_TRUE(ocrtest::WriteBytes(PreparedPicturePath(), "stale"));
        Sent sent = Prepare(WideToAnsi(path));
        ASSERT_EQ(sent.code, 0);
        if (c.sentAsItIs) {
            EXPECT_EQ(sent.bytes, ocrtest::ReadBytes(path));
            EXPECT_TRUE(ocrtest::FileExists(PreparedPicturePath()));  // not touched
        } else {
            EXPECT_TRUE(IsJpeg(sent.bytes));
            EXPECT_FALSE(ocrtest::FileExists(PreparedPicturePath()));
        }
        EXPECT_EQ(sent.width, c.sentWidth);
        EXPECT_EQ(sent.height, c.sentHeight);
        DeleteFileW(PreparedPicturePath().c_str());
    }
}

TEST(ImagePrep, UnusablePicturesGiveTheirCodes) {
    const std::wstring work = testenv::WorkDir() + L"\\";
    ASSERT_TRUE(ocrtest::MakePicture(work + L"wide.bmp", PictureKind::Bmp, 4097, 15));
    ASSERT_TRUE(ocrtest::MakePicture(work + L"thin.png", PictureKind::Png, 5000, 10));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"text.png", "just some text"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"junk.bmp", "BM but no picture at all"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"junk.png", std::string("\x89PNG\r\n\x1A\n-broken", 16)));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"short.jpg", "\xFF"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"empty.jpg", ""));
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {WideToAnsi(work + L"wide.bmp"), kImageUnusable},
        {WideToAnsi(work + L"thin.png"), kImageUnusable},
        {WideToAnsi(work + L"text.png"), kImageWrongKind},
        {WideToAnsi(work + L"junk.bmp"), kImageUnusable},
        {WideToAnsi(work + L"junk.png"), kImageUnusable},
        {WideToAnsi(work + L"short.jpg"), kImageWrongKind},
        {WideToAnsi(work + L"empty.jpg"), kImageWrongKind},
        {WideToAnsi(work + L"missing.jpg"), kImageUnreadable},
        {"", kImageUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "untouched";
        EXPECT_EQ(LoadImageForOcr(c.path, bytes), c.code);
        EXPECT_EQ(bytes, "untouched");
        EXPECT_FALSE(ocrtest::FileExists(PreparedPicturePath()));
    }
}

TEST(ImagePrep, NormalizeReportsThePathToSend) {
    const std::wstring jpeg = testenv::WorkDir() + L"\\n.jpg";
    const std::wstring png = testenv::WorkDir() + L"\\n.png";
    ASSERT_TRUE(ocrtest::MakePicture(jpeg, PictureKind::Jpeg, 100, 50));
    ASSERT_TRUE(ocrtest::MakePicture(png, PictureKind::Png, 100, 50));
    std::wstring prepared = L"stale";
    NormalizeImageForOcr(jpeg, prepared);
    EXPECT_EQ(prepared, jpeg);
    NormalizeImageForOcr(png, prepared);
    EXPECT_EQ(prepared, PreparedPicturePath());
    NormalizeImageForOcr(testenv::WorkDir() + L"\\none.png", prepared);
    EXPECT_EQ(prepared, testenv::WorkDir() + L"\\none.png");
    DeleteFileW(PreparedPicturePath().c_str());
}

TEST(ImagePrep, ReadWholeFileKeepsEveryByte) {
    const std::string bytes("a\0b\r\n\x1A\xFF", 7);
    const std::wstring path = testenv::WorkDir() + L"\\bytes.bin";
    ASSERT_TRUE(ocrtest::WriteBytes(path, bytes));
    std::string read = "old";
    EXPECT_EQ(ReadWholeFile(WideToAnsi(path), read), 0);
    EXPECT_EQ(read, bytes);
    ASSERT_TRUE(ocrtest::WriteBytes(path, ""));
    EXPECT_EQ(ReadWholeFile(WideToAnsi(path), read), 0);
    EXPECT_EQ(read, "");
    read = "old";
    EXPECT_EQ(ReadWholeFile(WideToAnsi(testenv::WorkDir() + L"\\none.bin"), read), -1);
    EXPECT_EQ(read, "old");
}

}  // namespace

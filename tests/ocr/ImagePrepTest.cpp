// Picture preparation: kind check, size limits, re-encoding, result codes, and the prepared
// picture: a file of its own, never the input, gone once its bytes were read.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "FileSystem.h"
#include "ImagePrep.h"
#include "OcrTestSupport.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

using ocrtest::PictureKind;

// What one preparation gave: the code (-1 until set), the bytes to send, and their measured width
// and height.
struct Sent {
    int code = -1;
    std::string bytes;
    unsigned width = 0;
    unsigned height = 0;
};

// copyName: where the sent bytes are written to be measured, one per thread.
Sent Prepare(const std::wstring& path, const wchar_t* copyName = L"sent.bin") {
    Sent sent;
    // The bytes are preset so a failing call can be seen to leave them unchanged.
    sent.bytes = "untouched";
    sent.code = LoadImageForOcr(path, sent.bytes);
    if (sent.code == 0) {
        // The sent bytes are written to a work file only to be measured. Threads running side by
        // side pass their own copyName so they do not write over each other's file.
        const std::wstring copy = testenv::WorkDir() + L"\\" + copyName;
        EXPECT_TRUE(ocrtest::WriteBytes(copy, sent.bytes));
        ocrtest::PictureSize(copy, sent.width, sent.height);
    }
    return sent;
}

// No upload copy (nor anything else of the program's) is left in the temporary folder.
void ExpectNoCopyLeft() { EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()); }

// A JPEG starts with the bytes FF D8; more than two bytes are required.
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
        Sent sent = Prepare(path);
        ASSERT_EQ(sent.code, 0);
        if (c.sentAsItIs) {
            EXPECT_EQ(sent.bytes, ocrtest::ReadBytes(path));
        } else {
            EXPECT_TRUE(IsJpeg(sent.bytes));
        }
        EXPECT_EQ(sent.width, c.sentWidth);
        EXPECT_EQ(sent.height, c.sentHeight);
        ExpectNoCopyLeft();
    }
}

TEST(ImagePrep, UnusablePicturesGiveTheirCodes) {
    const std::wstring work = testenv::WorkDir() + L"\\";
    // These sizes cannot keep their shape within the other cases' bounds: shrinking 4097 to 4096
    // leaves 15 at 14.99, and 5000 to 4096 leaves 10 at about 8.2.
    ASSERT_TRUE(ocrtest::MakePicture(work + L"wide.bmp", PictureKind::Bmp, 4097, 15));
    ASSERT_TRUE(ocrtest::MakePicture(work + L"thin.png", PictureKind::Png, 5000, 10));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"text.png", "just some text"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"junk.bmp", "BM but no picture at all"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"junk.png", std::string("\x89PNG\r\n\x1A\n-broken", 16)));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"short.jpg", "\xFF"));
    ASSERT_TRUE(ocrtest::WriteBytes(work + L"empty.jpg", ""));
    const struct {
        std::wstring path;
        int code;
    } cases[] = {
        {work + L"wide.bmp", kImageUnusable},
        {work + L"thin.png", kImageUnusable},
        {work + L"text.png", kImageWrongKind},
        {work + L"junk.bmp", kImageUnusable},
        {work + L"junk.png", kImageUnusable},
        {work + L"short.jpg", kImageWrongKind},
        {work + L"empty.jpg", kImageWrongKind},
        {work + L"missing.jpg", kImageUnreadable},
        {L"", kImageUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "untouched";
        EXPECT_EQ(LoadImageForOcr(c.path, bytes), c.code);
        EXPECT_EQ(bytes, "untouched");
        ExpectNoCopyLeft();
    }
}

TEST(ImagePrep, NormalizeReportsThePathToSend) {
    const std::wstring jpeg = testenv::WorkDir() + L"\\n.jpg";
    const std::wstring png = testenv::WorkDir() + L"\\n.png";
    ASSERT_TRUE(ocrtest::MakePicture(jpeg, PictureKind::Jpeg, 100, 50));
    ASSERT_TRUE(ocrtest::MakePicture(png, PictureKind::Png, 100, 50));
    std::wstring prepared = L"stale";
    // A JPEG within the limits is sent from its own path. A PNG is converted into a new .jpg in
    // the temp folder named with kTempNamePrefix, which the caller deletes here. A missing file
    // gives its input path back.
    NormalizeImageForOcr(jpeg, prepared);
    EXPECT_EQ(prepared, jpeg);
    NormalizeImageForOcr(png, prepared);
    EXPECT_EQ(prepared.rfind(GetTempFolder() + kTempNamePrefix, 0), 0u) << WideToUtf8(prepared);
    EXPECT_EQ(prepared.substr(prepared.size() - 4), L".jpg");
    EXPECT_TRUE(ocrtest::FileExists(prepared));
    DeleteFileW(prepared.c_str());
    NormalizeImageForOcr(testenv::WorkDir() + L"\\none.png", prepared);
    EXPECT_EQ(prepared, testenv::WorkDir() + L"\\none.png");
}

TEST(ImagePrep, AnInputUnderTheOldFixedCopyNameStaysAsItIs) {
    // Pictures that need re-encoding, in the temporary folder under "tempFile.jpg".
    const struct {
        PictureKind kind;
        unsigned width, height;
        unsigned sentWidth, sentHeight;
    } cases[] = {
        {PictureKind::Png, 300, 200, 300, 200},
        {PictureKind::Bmp, 10, 100, 15, 150},
        {PictureKind::Jpeg, 5000, 3000, 4096, 2457},
    };
    // The input itself sits in the temp folder under that name, so preparing it must write the
    // upload copy elsewhere and leave the input's bytes unchanged.
    const std::wstring input = GetTempFolder() + L"tempFile.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(ocrtest::MakePicture(input, c.kind, c.width, c.height));
        const std::string before = ocrtest::ReadBytes(input);
        Sent sent = Prepare(input);
        EXPECT_EQ(sent.code, 0);
        EXPECT_TRUE(IsJpeg(sent.bytes));
        EXPECT_EQ(sent.width, c.sentWidth);
        EXPECT_EQ(sent.height, c.sentHeight);
        EXPECT_TRUE(ocrtest::ReadBytes(input) == before) << "the input was changed";
        ExpectNoCopyLeft();
    }
    DeleteFileW(input.c_str());
}

TEST(ImagePrep, PreparationsSideBySideEachSendTheirOwnPicture) {
    const std::wstring wide = testenv::WorkDir() + L"\\side-wide.png";
    const std::wstring thin = testenv::WorkDir() + L"\\side-thin.bmp";
    ASSERT_TRUE(ocrtest::MakePicture(wide, PictureKind::Png, 300, 200));
    ASSERT_TRUE(ocrtest::MakePicture(thin, PictureKind::Bmp, 10, 100));
    struct Worker {
        std::wstring input;
        const wchar_t* copyName;
        unsigned width, height;
        int wrong = 0;
    } workers[] = {{wide, L"sent-wide.bin", 300, 200}, {thin, L"sent-thin.bin", 15, 150}};
    std::vector<std::thread> threads;
    for (Worker& worker : workers) {
        threads.emplace_back([&worker] {
            for (int round = 0; round < 20; ++round) {
                const Sent sent = Prepare(worker.input, worker.copyName);
                if (sent.code != 0 || sent.width != worker.width || sent.height != worker.height) ++worker.wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Worker& worker : workers) EXPECT_EQ(worker.wrong, 0) << WideToUtf8(worker.input);
    ExpectNoCopyLeft();
}

TEST(ImagePrep, ReadWholeFileKeepsEveryByte) {
    // The bytes include a zero byte, CR LF, 0x1A and 0xFF, all of which must come back unchanged,
    // so the file is read as binary.
    const std::string bytes("a\0b\r\n\x1A\xFF", 7);
    const std::wstring path = testenv::WorkDir() + L"\\bytes.bin";
    ASSERT_TRUE(ocrtest::WriteBytes(path, bytes));
    std::string read = "old";
    EXPECT_EQ(ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, bytes);
    ASSERT_TRUE(ocrtest::WriteBytes(path, ""));
    EXPECT_EQ(ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, "");
    read = "old";
    // A missing file returns -1 and leaves the string as it was, while an empty file returns 0 and
    // clears it.
    EXPECT_EQ(ReadWholeFile(testenv::WorkDir() + L"\\none.bin", read), -1);
    EXPECT_EQ(read, "old");
}

}  // namespace

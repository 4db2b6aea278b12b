// The main window's texts and picture strings, the history file, the round avatar and the
// reading of the feedback-mode command line: everything that needs no window.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "FeedbackMode.h"
#include "GdiplusHandles.h"
#include "HistoryFile.h"
#include "MainTexts.h"
#include "RoundAvatar.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "TestPictures.h"
#include "UIRender.h"

namespace {

using testfiles::ReadBytes;

TEST(MainTexts, AddedFiles) {
    EXPECT_EQ(AddedFilesText({L"C:\\pics\\scan 1.png"}), L"已选择1个文件：scan 1.png");
    EXPECT_EQ(AddedFilesText({L"C:\\a.png", L"C:\\b.png", L"C:\\c.png"}), L"已选择3个文件");
    const std::wstring longName(300, L'x');
    // A 300-character name gives a text of exactly 260 UTF-16 units, so the text is cut to 260
    // units, with the prefix counted in.
    EXPECT_EQ(AddedFilesText({L"C:\\" + longName}).size(), 260u) << "cut to the window's buffer";
    // The buffer ends inside an emoji: the emoji goes whole, never half of it.
    const std::wstring emojiAtTheEnd = std::wstring(251, L'x') + L"\U0001F600.png";
    // The prefix is 8 units and the 251 'x' bring it to 259. The emoji is a surrogate pair, so it
    // would need 261 units; both halves are dropped and the text ends at 259.
    EXPECT_EQ(AddedFilesText({L"C:\\" + emojiAtTheEnd}), L"已选择1个文件：" + std::wstring(251, L'x'));
}

TEST(MainTexts, Progress) {
    // In these cases the first progress field plus one is the file number out of count. A third
    // field above one adds a "(page/pages)" suffix and cuts the name.
    struct Case {
        RecogProgress progress;
        std::wstring file;
        int count;
        std::wstring text;
    } cases[] = {
        // A page of a PDF: the name is cut to ten characters.
        {{1, 1, 3}, L"D:\\r\\annual-report-2023.pdf", 2, L"正在识别 (2/2)：annual-rep...(1/3)"},
        {{0, 2, 2}, L"D:\\r\\abcdef.pdf", 1, L"正在识别 (1/1)：abcdef.pdf(2/2)"},
        // A picture or a one-page PDF keeps its whole name.
        {{0, 1, 1}, L"D:\\r\\a-very-long-picture-name.png", 3, L"正在识别 (1/3)：a-very-long-picture-name.png"},
        // The tenth place falls inside an emoji: it goes whole.
        {{0, 1, 2}, L"D:\\r\\report123\U0001F600x.pdf", 1, L"正在识别 (1/1)：report123...(1/2)"},
    };
    // In the last case the tenth unit is the first half of the emoji, so only the nine units
    // before it are kept, followed by "...".
    for (const Case& c : cases) EXPECT_EQ(FileProgressText(c.progress, c.file, c.count), c.text);
    // The ID-card form takes no count: index 1 shows as the second of two, named by the back
    // picture given here.
    EXPECT_EQ(IdCardProgressText({1, 1, 1}, L"C:\\cards\\back.jpg"), L"正在识别 (2/2)：back.jpg");
}

// A front code from 1 to 4 wins over any back code, as {2,3} shows. Otherwise a back code from 1
// to 4 is told. Any other non-zero pair, including negative or large codes, gives the general
// failure, and 0/0 gives an empty text.
TEST(MainTexts, IdCardMessages) {
    struct Case {
        int front, back;
        const wchar_t* text;
    } cases[] = {
        {0, 0, L""},
        {1, 0, L"身份证正面未摆正。"},
        {2, 3, L"未发现身份证正面图。"},
        {3, 0, L"身份证正面模糊。"},
        {4, 4, L"身份证正面关键字段反光或过曝。"},
        {0, 1, L"身份证背面未摆正。"},
        {0, 2, L"未发现身份证背面图。"},
        {0, 3, L"身份证背面模糊。"},
        {5, 4, L"身份证背面关键字段反光或过曝。"},
        {5, 0, L"识别失败。"},
        {-7, 0, L"识别失败。"},
        {0, 216201, L"识别失败。"},
    };
    for (const Case& c : cases) EXPECT_EQ(IdCardFailureText(c.front, c.back), c.text) << c.front << "/" << c.back;
}

TEST(MainTexts, FailedFileLines) {
    ProgressItem picture;
    picture.fileIndex = 1;
    // A picture item with no page fields gives only the name and the signed error code, so -7
    // keeps its minus sign.
    EXPECT_EQ(FailedFileLine(L"C:\\in\\b.png", picture, 18), L"b.png errorId:18\n");
    EXPECT_EQ(FailedFileLine(L"C:\\in\\b.png", picture, -7), L"b.png errorId:-7\n");
    ProgressItem page;
    page.page = 2;
    page.pageCount = 3;
    // With a page count set, the page number is put between the name and the error code.
    EXPECT_EQ(FailedFileLine(L"C:\\in\\doc.pdf", page, 990003), L"doc.pdf（第2页）。errorId:990003\n");
}

TEST(MainTexts, PictureStrings) {
    const std::wstring text = L"file='Main\\txtIco.png' dest='0,0,17,19'";
    const std::wstring word = L"file='Main\\wordIco.png' dest='0,1,17,18'";
    // Only a lower-case ".txt" gets the text icon: ".TXT", ".docx" and a name without an extension
    // all get the word icon, each with its own dest.
    EXPECT_EQ(HistoryIconImage(L"C:\\out\\a.txt"), text);
    EXPECT_EQ(HistoryIconImage(L"C:\\out\\a.TXT"), word);
    EXPECT_EQ(HistoryIconImage(L"C:\\out\\a.docx"), word);
    EXPECT_EQ(HistoryIconImage(L"C:\\out\\noext"), word);

    const std::wstring image = L"file='Main\\login.png' dest='0,0,26,26'";
    // Only the file value is swapped; the dest attribute is kept, and a second replace restores
    // the original string exactly.
    EXPECT_EQ(ReplaceImageFile(image, L"C:\\u\\nickphoto.png"), L"file='C:\\u\\nickphoto.png' dest='0,0,26,26'");
    EXPECT_EQ(ReplaceImageFile(ReplaceImageFile(image, L"C:\\u\\n.png"), L"Main\\login.png"), image);
    // A bare path with no file= attribute is replaced as a whole.
    EXPECT_EQ(ReplaceImageFile(L"Main\\login.png", L"C:\\u\\n.png"), L"C:\\u\\n.png");

    // A path with a single quote goes into double quotes, which the window library reads too.
    struct Case {
        std::wstring file;
        std::wstring alone;
        std::wstring replaced;
    } quoted[] = {
        {L"C:\\O'Brien\\n.png", L"C:\\O'Brien\\n.png", L"file=\"C:\\O'Brien\\n.png\" dest='0,0,26,26'"},
        {L"C:\\a='b\\n.png", L"file=\"C:\\a='b\\n.png\"", L"file=\"C:\\a='b\\n.png\" dest='0,0,26,26'"},
    };
    for (const Case& c : quoted) {
        // The plain O'Brien path stays bare, while the path holding "=" is wrapped as file="..."
        // even when it stands alone.
        EXPECT_EQ(DuiLib::CRenderEngine::FileImageString(c.file), c.alone);
        EXPECT_EQ(ReplaceImageFile(image, c.file), c.replaced);
        // Replacing a double-quoted value must also remove the double quotes, or the round trip
        // would not give back the single-quoted original.
        EXPECT_EQ(ReplaceImageFile(c.replaced, L"Main\\login.png"), image);
    }
}

TEST(MainTexts, PictureHeaders) {
    const unsigned char bmp[] = {'B', 'M'}, jpeg[] = {0xFF, 0xD8, 0xFF}, png[] = {0x89, 'P', 'N', 'G'};
    const unsigned char pdf[] = {'%', 'P'}, one[] = {'B'};
    EXPECT_TRUE(HasPictureHeader(bmp, sizeof(bmp)));
    EXPECT_TRUE(HasPictureHeader(jpeg, sizeof(jpeg)));
    EXPECT_TRUE(HasPictureHeader(png, sizeof(png)));
    EXPECT_FALSE(HasPictureHeader(pdf, sizeof(pdf)));
    // A lone 'B' is too short for the two-byte BMP mark, so a header cut short is refused rather
    // than read past its end.
    EXPECT_FALSE(HasPictureHeader(one, sizeof(one)));
    EXPECT_FALSE(HasPictureHeader(nullptr, 0));
}

TEST(HistoryFile, BytesAndLines) {
    // The expected bytes below are the ANSI code page 936 form of the Chinese folder and file
    // names, so the test holds only on a system using that code page.
    ASSERT_EQ(GetACP(), 936u);
    const std::wstring file = testenv::WorkDir() + L"\\historyData";
    const std::vector<std::wstring> paths = {L"C:\\out\\a.txt", L"C:\\输出\\识别.docx"};
    ASSERT_TRUE(WriteHistoryFile(file, paths));
    // Each path is written in the ANSI code page and ends with CR LF, the last one included.
    EXPECT_EQ(ReadBytes(file), "C:\\out\\a.txt\r\nC:\\\xca\xe4\xb3\xf6\\\xca\xb6\xb1\xf0.docx\r\n");
    std::vector<std::wstring> read;
    ASSERT_TRUE(ReadHistoryFile(file, read));
    EXPECT_EQ(read, paths);

    // Empty lines add nothing; a last line without a line feed counts.
    ASSERT_TRUE(WriteHistoryFile(file, {}));
    // An empty list writes a file of zero bytes rather than a lone line end.
    EXPECT_EQ(ReadBytes(file), "");
    ASSERT_TRUE(testfiles::WriteBytes(file, "C:\\a.txt\r\n\r\n\r\nC:\\b.doc"));
    read.clear();
    ASSERT_TRUE(ReadHistoryFile(file, read));
    EXPECT_EQ(read, (std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b.doc"}));

    read.clear();
    // A missing file makes the read fail and leaves the output vector untouched, which is empty
    // here.
    EXPECT_FALSE(ReadHistoryFile(testenv::WorkDir() + L"\\none", read));
    EXPECT_TRUE(read.empty());
}

TEST(HistoryFile, AFailedSaveKeepsTheOldHistory) {
    const std::wstring folder = testenv::WorkDir() + L"\\history";
    // The result is not checked, so a folder left by an earlier run, which makes the call fail,
    // does no harm.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\historyData";
    ASSERT_TRUE(WriteHistoryFile(file, {L"C:\\out\\kept.txt"}));
    const std::string before = ReadBytes(file);
    {
        testfiles::FullDisk full;
        EXPECT_FALSE(WriteHistoryFile(file, {L"C:\\out\\kept.txt", L"C:\\out\\new.docx"}));
    }
    EXPECT_EQ(ReadBytes(file), before);
    // Besides the content checked above, no other file, such as a half-written copy, is left in
    // the folder after the failed write.
    EXPECT_EQ(testfiles::NamesIn(folder, L"*"), std::vector<std::wstring>{L"historyData"});
}

// The ARGB pixel of a PNG file.
Gdiplus::ARGB PixelOf(const std::wstring& path, int x, int y, unsigned& width, unsigned& height) {
    // The bitmap is loaded again on each call, and the size is returned through width and height.
    Gdiplus::Bitmap bitmap(path.c_str());
    width = bitmap.GetWidth();
    height = bitmap.GetHeight();
    Gdiplus::Color color;
    bitmap.GetPixel(x, y, &color);
    return color.GetValue();
}

TEST(RoundAvatar, CentredCircleOfTheShorterSide) {
    // The session has to outlive every Bitmap and Graphics in this test, including those made
    // inside PixelOf.
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Started());
    const std::wstring work = testenv::WorkDir();
    struct Case {
        unsigned width, height;
    } cases[] = {{200, 120}, {120, 200}, {64, 64}};
    for (const Case& c : cases) {
        // A picture whose left/top band is blue and the rest red: the centred square is all red.
        const std::wstring source = work + L"\\photo.png", target = work + L"\\nickphoto.png";
        {
            Gdiplus::Bitmap picture(c.width, c.height, PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&picture);
            graphics.Clear(Gdiplus::Color(255, 220, 20, 20));
            Gdiplus::SolidBrush blue(Gdiplus::Color(255, 20, 20, 220));
            // Half the difference of the sides: 200×120 gives a 40-pixel blue band on the left, so
            // the centred 120-pixel square from x=40 to x=160 is all red. For 64×64 the band is 0
            // and nothing is drawn.
            const int band = static_cast<int>(c.width > c.height ? c.width - c.height : c.height - c.width) / 2;
            if (c.width > c.height) graphics.FillRectangle(&blue, 0, 0, band, static_cast<int>(c.height));
            if (c.height > c.width) graphics.FillRectangle(&blue, 0, 0, static_cast<int>(c.width), band);
            CLSID png;
            ASSERT_TRUE(FindImageEncoder(L"image/png", png));
            ASSERT_EQ(picture.Save(source.c_str(), &png, nullptr), Gdiplus::Ok);
        }
        ASSERT_TRUE(MakeRoundAvatar(source, target));
        unsigned width = 0, height = 0;
        const unsigned side = c.width < c.height ? c.width : c.height;
        const Gdiplus::ARGB corner = PixelOf(target, 0, 0, width, height);
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        EXPECT_EQ(corner >> 24, 0u) << "transparent outside the circle";
        const Gdiplus::ARGB centre = PixelOf(target, side / 2, side / 2, width, height);
        // The red fill is (255, 220, 20, 20): 220 is 0xDC and 20 is 0x14, giving 0xFFDC1414.
        EXPECT_EQ(centre, 0xFFDC1414u) << "the centred square of the photo";
        const Gdiplus::ARGB edge = PixelOf(target, 2, side / 2, width, height);
        // The low byte is the blue channel, so 0x14 means the red fill's blue value and not the
        // band's 220.
        EXPECT_EQ(edge & 0xFF, 0x14u) << "no blue from the cut-off band";
    }
    EXPECT_FALSE(MakeRoundAvatar(work + L"\\missing.png", work + L"\\x.png"));
}

TEST(FeedbackMode, CommandLine) {
    // The contact case below expects code page 936 conversion, with characters it lacks turned
    // into '?'.
    ASSERT_EQ(GetACP(), 936u);
    struct Case {
        std::vector<std::wstring> arguments;
        bool feedback;
        bool convFail, messyCode, notOftenUsed;
        // Each case names the expected flags and strings; none of them are checked when feedback
        // is false.
        std::string otherReason, connect;
    } cases[] = {
        {{L"p", L"-unFreedback", L"1", L"0", L"1", L"reason", L"contact"}, true, true, false, true, "reason", "contact"},
        {{L"p", L"-unFreedback"}, true, false, false, false, "", ""},
        {{L"p", L"-unFreedback", L"2", L"0.5", L"abc"}, true, true, true, false, "", ""},
        {{L"p", L"-unFreedback", L"0", L"0", L"0", L"乱码", L"QQ 1", L"extra"}, true, false, false, false,
         "\xe4\xb9\xb1\xe7\xa0\x81", "QQ 1"},
        // The reason goes as UTF-8 and keeps everything; the contact keeps what code page 936 has.
        {{L"p", L"-unFreedback", L"0", L"1", L"0", L"\u4e71\U0001F600 Stra\u00dfe", L"QQ\U0001F600\u00bd1"}, true,
         false, true, false, "\xe4\xb9\xb1\xf0\x9f\x98\x80 Stra\xc3\x9f" "e", "QQ??1"},
        {{L"p", L"-UnFreedback", L"1"}, false, false, false, false, "", ""},
        {{L"p"}, false, false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        FeedbackArgs read;
        ASSERT_EQ(ParseFeedbackArgs(c.arguments, read), c.feedback);
        // Without the exact, case-sensitive switch only the return value counts: "-UnFreedback"
        // fails like no switch at all.
        if (!c.feedback) continue;
        EXPECT_EQ(read.convFail, c.convFail);
        EXPECT_EQ(read.messyCode, c.messyCode);
        // Across the cases, "1", "2" and "0.5" set a flag, while "0" and "abc" clear it. A missing
        // argument leaves the flag false, and arguments after the contact are ignored.
        EXPECT_EQ(read.notOftenUsed, c.notOftenUsed);
        EXPECT_EQ(read.otherReason, c.otherReason);
        EXPECT_EQ(read.connect, c.connect);
    }
}

}  // namespace

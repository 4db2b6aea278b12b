/*
 * Tests the recognition job's output. They cover how output names and extensions are chosen, how
 * texts are quoted and cut into command-line pieces for the external converter, and how the
 * CRecogCtrl singleton writes .txt files and documents. The fixture resets that shared instance
 * and gives every test a save folder of its own. Document results are read back as paragraphs
 * through docread, while .txt results are compared byte for byte. Failure tests move the converter
 * program away or hold files open with no sharing, then put things back so later tests find them
 * as before.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ConfigFile.h"
#include "ConverterCommand.h"
#include "DocumentReader.h"
#include "OutputNames.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "UniqueHandle.h"

namespace {

// An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void Touch(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
}

// Reads the whole file in 4 KB chunks. A file that cannot be opened gives the same empty string as
// an empty file.
std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return bytes;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

// This is also true for folders, since it checks only that attributes can be read.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Texts are joined with no separator, just as consecutive texts follow each other in a run.
std::wstring Joined(const std::vector<std::wstring>& texts) {
    std::wstring joined;
    for (const std::wstring& text : texts) joined += text;
    return joined;
}

// outType 0 gives .txt unless kind is 1, which gives .docx. Type 1 gives .doc and type 2 gives
// .docx. Unknown types such as 7 or -1 give an empty extension.
TEST(OutputNames, ExtensionByOutputTypeAndKind) {
    struct Case {
        int outType, kind;
        const wchar_t* extension;
    } cases[] = {
        {0, 0, L".txt"}, {0, 1, L".docx"}, {0, 2, L".txt"}, {1, 1, L".doc"},
        {2, 0, L".docx"}, {7, 0, L""},     {-1, 1, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputExtension(c.outType, c.kind), c.extension) << c.outType << "/" << c.kind;
}

TEST(OutputNames, NamedAfterTheInputWithNumbering) {
    const std::wstring folder = testenv::WorkDir() + L"\\named";
    // CreateDirectoryW fails on a folder that already exists, so this test needs a fresh work
    // folder on every run.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Touch(folder + L"\\scan.doc");
    Touch(folder + L"\\scan(1).doc");
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\dir.doc").c_str(), nullptr));
    // "scan.jpg" and the extensionless "scan" both become "scan", which skips the taken scan.doc
    // and scan(1).doc to reach scan(2).doc. In "a.b.jpg" only ".jpg" goes. The dot in "in.d"
    // belongs to the folder and is not taken as an extension.
    struct Case {
        const wchar_t* input;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\in\\scan.jpg", L"scan(2).doc"},
        {L"C:\\in\\scan", L"scan(2).doc"},
        {L"C:\\in\\a.b.jpg", L"a.b.doc"},
        {L"C:\\in\\dir.png", L"dir(1).doc"},  // a folder of that name counts too
        {L"C:\\in.d\\plain", L"plain.doc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamedOutputPath(folder, c.input, L".doc"), folder + L"\\" + c.expected) << WideToUtf8(c.input);
    }
}

TEST(OutputNames, DatedNamesCarryTheKindsLabel) {
    // Every field below ten is zero-padded in the name. The result begins with a backslash so it
    // can be appended to a folder. An empty label and an empty extension leave only the stamp.
    SYSTEMTIME time = {};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 7;
    time.wMinute = 8;
    time.wSecond = 9;
    EXPECT_EQ(DatedOutputName(L"截图识别", time, L".doc"), L"\\截图识别2024年03月05日07点08分09秒.doc");
    EXPECT_EQ(DatedOutputName(L"", time, L""), L"\\2024年03月05日07点08分09秒");
}

TEST(ConverterCommand, PlainTextsGiveTheCommandLineAsIs) {
    // Texts with no quotes and no trailing backslash are wrapped in quotes unchanged, and their
    // line feeds stay inside the quotes.
    EXPECT_EQ(ConverterParameters(L"-new", L"C:\\out\\a.doc", L"line one\nline two\n"),
              L"-new \"C:\\out\\a.doc\" \"line one\nline two\n\"");
    EXPECT_EQ(ConverterParameters(L"-naddtxt", L"C:\\out\\a.doc", L"C:\\dir\\x"),
              L"-naddtxt \"C:\\out\\a.doc\" \"C:\\dir\\x\"");
}

TEST(ConverterCommand, QuotesAndTrailingBackslashesAreEscaped) {
    // These are the Windows argument rules. A quote gets a backslash before it, and backslashes
    // are doubled only before a quote or at the end. So a\"b becomes three backslashes and a
    // quote, while a\\b in the middle is left as it is.
    struct Case {
        const wchar_t* text;
        const wchar_t* quoted;
    } cases[] = {
        {L"", L"\"\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"end\\", L"\"end\\\\\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"a\\\\b", L"\"a\\\\b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.text), c.quoted) << WideToUtf8(c.text);
}

TEST(ConverterCommand, LongTextsAreCutWhereTheyMayBe) {
    // The limit bounds each piece after quoting. "abc\ndef" has 7 chars and quotes to 9, so it
    // fits a limit of 9 exactly. With a limit of 5, "abcdefgh" leaves room for 3 chars per piece.
    // Two quote chars quote to 2*2+2 = 6. A 5 limit would cut the surrogate pair after its first
    // half, so the cut moves back to after "ab". The NUL is dropped from the pieces.
    struct Case {
        const char* what;
        std::wstring text;
        size_t limit;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {"fits", L"abc\ndef", 9, {L"abc\ndef"}},
        {"empty", L"", 2, {L""}},
        {"after the last line feed that fits", L"ab\ncd\nef", 8, {L"ab\ncd\n", L"ef"}},
        {"no line feed", L"abcdefgh", 5, {L"abc", L"def", L"gh"}},
        {"not inside a surrogate pair", L"ab\xD83D\xDE00", 5, {L"ab", L"\xD83D\xDE00"}},
        {"not inside a CR LF", L"ab\r\n", 5, {L"ab", L"\r\n"}},
        {"quotes count twice", L"\"\"\"\"", 6, {L"\"\"", L"\"\""}},
        // Without the NUL the four backslashes before the quote are doubled together.
        {"a NUL between backslashes", std::wstring(L"\\\\\0\\\\\"", 6), 11, {L"\\\\\\\\", L"\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> pieces = SplitForCommandLine(c.text, c.limit);
        EXPECT_EQ(pieces, c.pieces) << c.what;
        // The rule every piece keeps: once quoted, it never exceeds the limit.
        for (const std::wstring& piece : pieces) EXPECT_LE(QuoteArgument(piece).size(), c.limit) << c.what;
    }
}

class OutputWriterTest : public ::testing::Test {
protected:
    // Deleting the config ini keeps settings from earlier runs out of the test. The static counter
    // gives each test a folder of its own (out1, out2, and so on), so files from earlier tests
    // never cause numbered names. kind 0 with outType 1 makes .doc the default.
    void SetUp() override {
        DeleteFileW(ConfigIniPath().c_str());
        job = CRecogCtrl::GetInstance();
        job->Clear();
        static int folderNumber = 0;
        job->saveDir = testenv::WorkDir() + L"\\out" + std::to_wstring(++folderNumber);
        job->kind = 0;
        job->outType = 1;
    }

    std::vector<std::wstring> DocumentParagraphs() {
        std::vector<std::wstring> paragraphs;
        std::string error;
        // EXPECT is used rather than ASSERT because this helper returns a value. The reader's
        // error text is printed if reading fails.
        EXPECT_TRUE(docread::ReadDocumentParagraphs(job->outputPath, paragraphs, error)) << error;
        return paragraphs;
    }

    std::shared_ptr<CRecogCtrl> job;
};

// Texts end in \n and are written with CRLF, in the ANSI code page. WriteOutput rewrites the same
// path instead of numbering a new one, and empty texts leave an empty file.
TEST_F(OutputWriterTest, TxtIsCrLfInTheCodePageAndRewritten) {
    job->outType = 0;
    job->files = {L"C:\\in\\page.jpg"};
    job->texts = {L"a\n", L"b\n", L"\x4e2d\n"};
    ASSERT_TRUE(job->SaveResults());
    EXPECT_EQ(job->outputPath, job->saveDir + L"\\page.txt");
    EXPECT_EQ(ReadBytes(job->outputPath), "a\r\nb\r\n\xd6\xd0\r\n");

    job->texts = {L"corrected\n"};
    ASSERT_TRUE(job->WriteOutput());
    EXPECT_EQ(ReadBytes(job->outputPath), "corrected\r\n");

    job->texts.clear();
    ASSERT_TRUE(job->WriteOutput());
    EXPECT_EQ(ReadBytes(job->outputPath), "");
}

TEST_F(OutputWriterTest, DocumentsGetEveryTextInOrder) {
    struct Case {
        int outType, kind;
        const wchar_t* extension;
    } cases[] = {{1, 0, L".doc"}, {2, 0, L".docx"}, {0, 1, L".docx"}, {7, 0, L""}};
    // The second text holds quotes and a backslash before its line feed. The third ends in a
    // backslash with no line feed, which tests the quoting at a text's end.
    const std::vector<std::wstring> texts = {L"\x7b2c\x4e00\x9875\n", L"say \"hi\" C:\\dir\\\n", L"trailing\\",
                                             L"\n\x7b2c\x4e09\x9875\n"};
    for (const Case& c : cases) {
        const std::wstring name = L"scan" + std::to_wstring(c.outType);
        job->Clear();
        job->outType = c.outType;
        job->kind = c.kind;
        job->files = {L"C:\\in\\" + name + L".png"};
        job->texts = texts;
        ASSERT_TRUE(job->SaveResults()) << c.outType;
        EXPECT_EQ(job->outputPath, job->saveDir + L"\\" + name + c.extension);
        // The page after "trailing\\" begins on a line of its own, with its empty first line.
        EXPECT_EQ(DocumentParagraphs(), (std::vector<std::wstring>{L"\x7b2c\x4e00\x9875", L"say \"hi\" C:\\dir\\",
                                                                    L"trailing\\", L"", L"\x7b2c\x4e09\x9875"}))
            << c.outType;
    }
}

// Changing one text and rewriting gives a document with just the current texts, not the old ones
// plus new ones.
TEST_F(OutputWriterTest, ACorrectionMakesTheDocumentAnew) {
    job->outType = 2;
    job->files = {L"C:\\in\\scan.png"};
    job->texts = {L"one\n", L"two\n"};
    ASSERT_TRUE(job->SaveResults());
    job->texts[1] = L"corrected\n";
    ASSERT_TRUE(job->WriteOutput());
    EXPECT_EQ(DocumentParagraphs(), (std::vector<std::wstring>{L"one", L"corrected"}));
}

TEST_F(OutputWriterTest, EmptyTextsGiveAnEmptyDocument) {
    for (int outType : {1, 2}) {
        job->Clear();
        job->outType = outType;
        job->files = {L"C:\\in\\emptied" + std::to_wstring(outType) + L".png"};
        // A run that found nothing.
        job->texts = {L""};
        ASSERT_TRUE(job->SaveResults()) << outType;
        EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{}) << outType;

        // A correction that empties every text of a document that had some.
        job->texts = {L"one\n", L"two\n"};
        ASSERT_TRUE(job->WriteOutput());
        const std::wstring path = job->outputPath;
        job->texts = {L"", L""};
        // Rewriting an emptied document succeeds and keeps its path.
        EXPECT_TRUE(job->WriteOutput()) << outType;
        EXPECT_EQ(job->outputPath, path);
        EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{}) << outType;
    }
}

// A NUL inside a text cuts neither that text nor the texts after it.
TEST_F(OutputWriterTest, ANulLosesNothingAfterIt) {
    // The length 13 is given so the string keeps its NUL. Every output drops the NUL and keeps the
    // text on both sides, giving "beforeafter".
    job->texts = {std::wstring(L"before\0after\n", 13), L"page two\n"};
    // The job is not cleared between output types, so each type gets its own input name to avoid
    // numbered outputs.
    for (int outType : {0, 1, 2}) {
        job->outType = outType;
        job->files = {L"C:\\in\\nul" + std::to_wstring(outType) + L".png"};
        ASSERT_TRUE(job->SaveResults()) << outType;
        if (outType == 0) {
            EXPECT_EQ(ReadBytes(job->outputPath), "beforeafter\r\npage two\r\n");
        } else {
            EXPECT_EQ(DocumentParagraphs(), (std::vector<std::wstring>{L"beforeafter", L"page two"})) << outType;
        }
    }
}

TEST_F(OutputWriterTest, OutputsFromTwoThreadsDoNotMix) {
    job->outType = 1;
    job->files = {L"C:\\in\\both.png"};
    job->texts = {L"1\n", L"2\n", L"3\n", L"4\n"};
    ASSERT_TRUE(job->SaveResults());
    // The worker's output and the rewrite after a correction may meet: each must see the
    // converter runs of the other one finished.
    bool first = false, second = false;
    // Two WriteOutput calls run at once on the same job. The expected paragraphs 1 to 4, with
    // nothing doubled or lost, show the two writes did not interleave.
    std::thread other([&] { second = job->WriteOutput(); });
    first = job->WriteOutput();
    other.join();
    EXPECT_TRUE(first && second);
    EXPECT_EQ(DocumentParagraphs(), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
}

TEST_F(OutputWriterTest, AVeryLongTextArrivesWhole) {
    std::wstring longText;
    // There are 1500 lines with quotes and backslashes, and one 40000-char line ending in a
    // backslash. Together they force the text to be cut across several converter runs. The result
    // must match the paragraphs of the joined texts.
    for (int line = 0; line < 1500; ++line) longText += L"\x884c " + std::to_wstring(line) + L" \"q\" \\ end\\\n";
    longText += std::wstring(40000, L'\x5b57') + L"\\\n";  // one line longer than a command line
    job->outType = 2;
    job->files = {L"C:\\in\\long.png"};
    job->texts = {L"first\n", longText, L"last\n"};
    ASSERT_TRUE(job->SaveResults());
    EXPECT_EQ(DocumentParagraphs(), docread::ParagraphsOf(Joined(job->texts)));
}

// Wine keeps file names in the host's character set, which under a Chinese locale that the host
// lacks cannot hold Chinese: this test runs once more with the default code page.
bool ChineseFileNamesWork() {
    // Makes and deletes a file whose name holds a CJK char. Failing to create it means such names
    // cannot be stored here.
    const std::wstring probe = testenv::WorkDir() + L"\\\x540d.probe";
    FILE* file = _wfopen(probe.c_str(), L"wb");
    if (!file) return false;
    fclose(file);
    DeleteFileW(probe.c_str());
    return true;
}

TEST_F(OutputWriterTest, ChineseFileNamesDatedForSeveralInputsScreenshotsAndIdCards) {
    if (!ChineseFileNamesWork()) GTEST_SKIP() << "Wine cannot make Chinese file names here; see the default code page run";
    struct Case {
        int kind;
        std::vector<std::wstring> files;
        const wchar_t* label;
    } cases[] = {
        {0, {L"C:\\a.jpg", L"C:\\b.jpg"}, L"图片识别"},
        {3, {L"C:\\shot.png"}, L"截图识别"},
        {4, {}, L"身份证识别"},
        {2, {L"C:\\a.pdf", L"C:\\b.pdf"}, L""},
    };
    for (const Case& c : cases) {
        job->Clear();
        job->kind = c.kind;
        job->outType = 0;
        job->files = c.files;
        job->texts = {L"x\n"};
        ASSERT_TRUE(job->SaveResults());
        const std::wstring prefix = job->saveDir + L"\\" + c.label;
        // ASSERT stops here when the prefix differs, so the rest after it is only checked to be
        // the date stamp and .txt.
        ASSERT_EQ(job->outputPath.compare(0, prefix.size(), prefix), 0) << WideToUtf8(job->outputPath);
        const std::wstring rest = job->outputPath.substr(prefix.size());
        EXPECT_TRUE(std::regex_match(WideToUtf8(rest), std::regex(u8"\\d{4}年\\d\\d月\\d\\d日\\d\\d点\\d\\d分\\d\\d秒\\.txt")))
            << WideToUtf8(rest);
        EXPECT_TRUE(Exists(job->outputPath));
    }
}

TEST_F(OutputWriterTest, FailuresLeaveNoOutputPath) {
    job->files = {L"C:\\in\\scan.png"};

    // No texts at all: the converter is not run and there is no document.
    job->texts.clear();
    EXPECT_FALSE(job->SaveResults());
    EXPECT_TRUE(job->outputPath.empty());

    // The converter fails: the folder is gone.
    job->texts = {L"x\n"};
    // outputTarget is set directly, so WriteOutput writes there without choosing a name.
    job->outputTarget = testenv::WorkDir() + L"\\no-such-folder\\a.doc";
    EXPECT_FALSE(job->WriteOutput());
    EXPECT_TRUE(job->outputPath.empty());
    EXPECT_EQ(job->unsavedCause, OutputFailure::kNotWritten);

    // The converter is missing.
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    // The converter is moved away and then put back further down. EXPECTs between the two moves do
    // not return, so the file is always restored.
    ASSERT_TRUE(MoveFileW(converter.c_str(), (converter + L".away").c_str()));
    EXPECT_FALSE(job->SaveResults());
    EXPECT_TRUE(job->outputPath.empty());
    EXPECT_EQ(job->unsavedCause, OutputFailure::kNoDocument) << "no document could be made";
    ASSERT_TRUE(MoveFileW((converter + L".away").c_str(), converter.c_str()));

    // A .txt file that cannot be made, and no target at all.
    job->outputTarget = testenv::WorkDir() + L"\\no-such-folder\\a.txt";
    EXPECT_FALSE(job->WriteOutput());
    EXPECT_TRUE(job->outputPath.empty());
    EXPECT_EQ(job->unsavedCause, OutputFailure::kNotWritten);
    // An empty target is also a failure.
    job->outputTarget.clear();
    EXPECT_FALSE(job->WriteOutput());

    // A later text after an empty first one still makes the document.
    job->texts = {L"", L"second\n"};
    ASSERT_TRUE(job->SaveResults());
    EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{L"second"});
}

// Another program (a word processor) holds the output open and lets nobody write it: every
// write fails and says so, and once the file is let go the next write lands where the output
// always went.
TEST_F(OutputWriterTest, AFailedRewriteKeepsWhereTheOutputGoes) {
    for (int outType : {0, 1, 2}) {
        job->Clear();
        job->outType = outType;
        job->files = {L"C:\\in\\held" + std::to_wstring(outType) + L".png"};
        job->texts = {L"first\n"};
        ASSERT_TRUE(job->SaveResults()) << outType;
        const std::wstring output = job->outputPath;
        {
            // A share mode of 0 denies every other opener while the handle is alive. The inner
            // block closes it before the corrected write.
            UniqueHandle held(CreateFileW(output.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held) << outType;
            for (int attempt = 0; attempt < 2; ++attempt) {
                job->texts = {L"attempt " + std::to_wstring(attempt) + L"\n"};
                EXPECT_FALSE(job->WriteOutput()) << outType;
                // While the file is held, outputPath is cleared but unsavedPath keeps the old
                // output. The cause stays kHeldOpen on both attempts.
                EXPECT_EQ(job->outputPath, L"") << "no file holds these texts";
                EXPECT_EQ(job->unsavedPath, output) << outType << " attempt " << attempt;
                EXPECT_EQ(job->unsavedCause, OutputFailure::kHeldOpen) << outType;
            }
        }
        job->texts = {L"corrected\n"};
        // Once the file is let go, the write lands on the original path and clears unsavedPath.
        ASSERT_TRUE(job->WriteOutput()) << outType;
        EXPECT_EQ(job->outputPath, output);
        EXPECT_EQ(job->unsavedPath, L"");
        if (outType == 0) {
            EXPECT_EQ(ReadBytes(output), "corrected\r\n");
        } else {
            EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{L"corrected"}) << outType;
        }
    }
}

// A run whose output could not be made at all: a later write goes where it was meant to go.
TEST_F(OutputWriterTest, AnOutputThatWasNeverMadeIsMadeByTheNextWrite) {
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    job->files = {L"C:\\in\\late.png"};
    job->texts = {L"x\n"};
    ASSERT_TRUE(MoveFileW(converter.c_str(), (converter + L".away").c_str()));
    // The result is kept so the converter is moved back before any ASSERT can return early.
    const bool saved = job->SaveResults();
    ASSERT_TRUE(MoveFileW((converter + L".away").c_str(), converter.c_str()));
    ASSERT_FALSE(saved);
    // The unsaved target is named after the input, like any run. It is late.doc because outType 1
    // is the default.
    const std::wstring target = job->saveDir + L"\\late.doc";
    EXPECT_EQ(job->unsavedPath, target);
    EXPECT_EQ(job->outputPath, L"");

    job->texts = {L"corrected\n"};
    ASSERT_TRUE(job->WriteOutput());
    EXPECT_EQ(job->outputPath, target);
    EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{L"corrected"});
}

// The converter's file held for a moment (as a virus scanner does) keeps it from starting once;
// the next start makes the document.
TEST_F(OutputWriterTest, AConverterThatCouldNotStartIsStartedOnceMore) {
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    job->files = {L"C:\\in\\scanned.png"};
    job->texts = {L"x\n"};
    // The converter is held with no sharing so it cannot start. SaveResults runs on another thread
    // and the handle is let go after 100 ms. Success depends on the job trying again after that
    // moment.
    UniqueHandle held(CreateFileW(converter.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    bool saved = false;
    std::thread output([&] { saved = job->SaveResults(); });
    Sleep(100);
    held.reset();
    output.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(DocumentParagraphs(), std::vector<std::wstring>{L"x"});
}

// A page whose text lost its final line break (a corrected page) never runs into the next one.
TEST_F(OutputWriterTest, PagesStayApartWhateverTheirTextsEndWith) {
    // The texts cover no trailing break, empty, ending in CR, ending in LF, and none at the end.
    // The expected bytes show a CRLF added only where a text does not already end in CR or LF,
    // nothing added for the empty text, and nothing after the last text.
    job->texts = {L"page one", L"", L"page two\r", L"page three\n", L"last"};
    for (int outType : {0, 1, 2}) {
        job->outType = outType;
        job->files = {L"C:\\in\\apart" + std::to_wstring(outType) + L".png"};
        ASSERT_TRUE(job->SaveResults()) << outType;
        if (outType == 0) {
            EXPECT_EQ(ReadBytes(job->outputPath), "page one\r\npage two\rpage three\r\nlast");
        } else {
            EXPECT_EQ(DocumentParagraphs(),
                      (std::vector<std::wstring>{L"page one", L"page two", L"page three", L"last"}))
                << outType;
        }
    }
}

// A drive letter that names no drive here.
std::wstring MissingDrive() {
    // Bit 0 of the mask is A. Q to Y are scanned for an unset bit, and an empty string means every
    // letter is taken.
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
        if (!(drives & (1u << (letter - L'A')))) return std::wstring(1, letter) + L":";
    }
    return std::wstring();
}

TEST_F(OutputWriterTest, ASaveFolderThatCannotTakeTheOutputNamesTheUnsavedFile) {
    const std::wstring taken = testenv::WorkDir() + L"\\taken";
    // A plain file named "taken" sits where the save folder would be made.
    Touch(taken);
    const std::wstring drive = MissingDrive();
    ASSERT_FALSE(drive.empty());
    struct Case {
        const char* what;
        std::wstring folder;
        int outType;
    } cases[] = {
        {"a file in the folder's place", taken, 0},
        {"a file in the folder's place, a document", taken, 1},
        {"a folder below a file", taken + L"\\below", 0},
        {"a missing drive", drive + L"\\out", 2},
    };
    for (const Case& c : cases) {
        job->Clear();
        job->saveDir = c.folder;
        job->outType = c.outType;
        job->files = {L"C:\\in\\scan.png"};
        job->texts = {L"x\n"};
        EXPECT_FALSE(job->SaveResults()) << c.what;
        EXPECT_TRUE(job->outputPath.empty()) << c.what;
        // unsavedPath is the folder, the input's name and the extension, even though the folder
        // cannot exist.
        EXPECT_EQ(job->unsavedPath, c.folder + L"\\scan" + OutputExtension(c.outType, 0)) << c.what;
    }
    EXPECT_EQ(ReadBytes(taken), "") << "the file in the folder's place is left alone";

    // Nothing at all to write into a usable folder is no failure to tell; without any text a
    // folder that cannot be made still is.
    const std::wstring usable = testenv::WorkDir() + L"\\usable";
    job->Clear();
    job->saveDir = usable;
    job->outType = 1;
    job->files = {L"C:\\in\\scan.png"};
    // With no texts, a usable folder gives false and no unsaved path. A folder that cannot be made
    // still reports scan.doc.
    EXPECT_FALSE(job->SaveResults());
    EXPECT_TRUE(job->unsavedPath.empty());
    job->saveDir = taken;
    EXPECT_FALSE(job->SaveResults());
    EXPECT_EQ(job->unsavedPath, taken + L"\\scan.doc");

    // A converter that cannot run leaves the text unsaved too; a later output that works
    // forgets the failure.
    job->saveDir = usable;
    job->texts = {L"x\n"};
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    ASSERT_TRUE(MoveFileW(converter.c_str(), (converter + L".away").c_str()));
    EXPECT_FALSE(job->SaveResults());
    ASSERT_TRUE(MoveFileW((converter + L".away").c_str(), converter.c_str()));
    EXPECT_EQ(job->unsavedPath, job->saveDir + L"\\scan.doc");
    // With the converter back in place, the same save succeeds and clears the earlier unsavedPath.
    EXPECT_TRUE(job->SaveResults());
    EXPECT_TRUE(job->unsavedPath.empty());
}

}  // namespace

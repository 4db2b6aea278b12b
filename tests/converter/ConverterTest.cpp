/*
 * Runs the converter as a separate process with each command, then checks its exit codes and the
 * paragraphs read back from what it wrote, in both .docx and .doc form. Documents go to the
 * artifacts folder, which a global environment empties once before any test. Beside each document
 * goes a .expected file with the UTF-8 text it should hold. Each path needs -new before any
 * -naddtxt, since appends add to the document already there.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConverterCommand.h"
#include "DocumentReader.h"
#include "ProgramFolder.h"
#include "RunSoftwareUtil.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

// Built once during static initialisation, so every run uses the converter in the test program's
// folder.
const std::wstring kConverter = GetProgramFolder() + L"Quillrun.exe";

// Runs the converter with a raw parameter text; the exit code, or -1 when it did not run.
long RunRaw(const std::wstring& parameters) {
    DWORD exitCode = 0;
    // A non-zero result from Run means the converter did not run. Mapping it to -1 keeps it apart
    // from the converter's own codes 0 to 3 checked below.
    if (CRunSoftwareUtil::GetInstance()->Run(kConverter, parameters, &exitCode) != 0) return -1;
    return static_cast<long>(exitCode);
}

long Convert(const wchar_t* command, const std::wstring& path, const std::wstring& text) {
    return RunRaw(ConverterParameters(command, path, text));
}

// Documents are left in the artifacts folder, where a Python check reads them once more.
std::wstring Output(const std::wstring& name) {
    std::wstring folder = testenv::ArtifactsDir();
    // Falls back to the work folder when no artifacts folder is set, so the tests still run.
    if (folder.empty()) folder = testenv::WorkDir();
    return folder + L"\\" + name;
}

// Documents of an earlier run would be checked again: start from an empty folder.
class EmptyArtifacts : public ::testing::Environment {
public:
    // Deletes only the plain files at the top level. Subfolders and their contents stay.
    void SetUp() override {
        const std::wstring folder = testenv::ArtifactsDir();
        if (folder.empty()) return;
        WIN32_FIND_DATAW entry;
        HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (listing == INVALID_HANDLE_VALUE) return;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
        } while (FindNextFileW(listing, &entry));
        FindClose(listing);
    }
};
::testing::Environment* const kEmptyArtifacts = ::testing::AddGlobalTestEnvironment(new EmptyArtifacts);

void WriteExpected(const std::wstring& document, const std::wstring& joined) {
    // Binary mode writes the UTF-8 bytes and newlines exactly, with no CRLF translation.
    FILE* file = _wfopen((document + L".expected").c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::string utf8 = WideToUtf8(joined);
    fwrite(utf8.data(), 1, utf8.size(), file);
    fclose(file);
}

std::vector<std::wstring> Paragraphs(const std::wstring& path) {
    std::vector<std::wstring> paragraphs;
    std::string error;
    // EXPECT rather than ASSERT: a failed read returns an empty list, which the caller's
    // comparison then also reports, along with the reader's error text.
    EXPECT_TRUE(docread::ReadDocumentParagraphs(path, paragraphs, error)) << error;
    return paragraphs;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Texts with everything that has to survive the command line and the document format.
const std::vector<std::wstring> kTexts = {
    L"\x7b2c\x4e00\x9875 \x8bc6\x522b\x7ed3\x679c\n\"quoted\" and \\\"escaped\\\" C:\\path\\\n",
    L"tab\there <b>&amp;</b> \xD83D\xDE00\n\nafter an empty line",
    L" continues the open line\\",
    L"\\\n\x6700\x540e\x4e00\x884c\n",
    L"old\rline ends\r\nof other systems\r\n\r\rlast\n",
};

TEST(Converter, NewThenAppendsGiveEveryTextInOrder) {
    // The four names cover .docx, .doc, no extension and an upper-case extension. Each must read
    // back the same paragraphs.
    for (const wchar_t* name : {L"texts.docx", L"texts.doc", L"texts-without-extension", L"upper-case.DOCX"}) {
        const std::wstring path = Output(name);
        // Deleted first, so the -new run never starts from a document left by an earlier run.
        DeleteFileW(path.c_str());
        std::wstring joined;
        for (size_t i = 0; i < kTexts.size(); ++i) {
            // Run 0 creates the document and runs 1 to 4 append to it, so joined always holds
            // exactly what the file should contain.
            ASSERT_EQ(Convert(i == 0 ? L"-new" : L"-naddtxt", path, kTexts[i]), 0) << WideToUtf8(name) << " run " << i;
            joined += kTexts[i];
        }
        // Compared against the split of the joined text. The second text ends without a newline,
        // so the third text's start must continue that same paragraph.
        EXPECT_EQ(Paragraphs(path), docread::ParagraphsOf(joined)) << WideToUtf8(name);
        WriteExpected(path, joined);
    }
}

TEST(Converter, TheDocxPackageHoldsItsPartsWithTheDocumentLast) {
    const std::wstring path = Output(L"parts.docx");
    ASSERT_EQ(Convert(L"-new", path, L"one\n"), 0);
    ASSERT_EQ(Convert(L"-naddtxt", path, L"two\n"), 0);
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(docread::ReadZipNames(path, names, error)) << error;
    // After a -new and one append, the package must hold exactly these three entries in this
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
    WriteExpected(path, L"one\ntwo\n");
}

TEST(Converter, NewReplacesAnExistingDocument) {
    for (const wchar_t* name : {L"replaced.docx", L"replaced.doc"}) {
        const std::wstring path = Output(name);
        ASSERT_EQ(Convert(L"-new", path, L"old one\nold two\n"), 0);
        ASSERT_EQ(Convert(L"-naddtxt", path, L"old three\n"), 0);
        // The two earlier runs leave three old paragraphs. This -new must discard all of them.
        ASSERT_EQ(Convert(L"-new", path, L"new\n"), 0);
        EXPECT_EQ(Paragraphs(path), std::vector<std::wstring>{L"new"});
        WriteExpected(path, L"new\n");
    }
}

TEST(Converter, AnEmptyNewTextMakesAnEmptyDocument) {
    for (const wchar_t* name : {L"empty-first.docx", L"empty-first.doc"}) {
        const std::wstring path = Output(name);
        ASSERT_EQ(Convert(L"-new", path, L"stale\n"), 0);
        // An empty text to -new must still clear the stale paragraph of the run before.
        ASSERT_EQ(Convert(L"-new", path, L""), 0);
        EXPECT_EQ(Paragraphs(path), std::vector<std::wstring>{}) << WideToUtf8(name);
        // An empty append adds no empty paragraph. The later append then yields exactly one
        // paragraph.
        ASSERT_EQ(Convert(L"-naddtxt", path, L""), 0);
        EXPECT_EQ(Paragraphs(path), std::vector<std::wstring>{}) << WideToUtf8(name);
        ASSERT_EQ(Convert(L"-naddtxt", path, L"second page\n"), 0);
        EXPECT_EQ(Paragraphs(path), std::vector<std::wstring>{L"second page"});
        WriteExpected(path, L"second page\n");
    }
}

// The RTF stand-in after each \uN is a hex escape, which every reader skips as one character;
// a lone surrogate is no character and becomes U+FFFD, as in a .docx.
TEST(Converter, CharactersOutsideAsciiReadTheSameInBothFormats) {
    // \xD800 and \xDC00 are kept apart by the x, so neither forms a pair. Each is a lone surrogate
    // and becomes U+FFFD in readable.
    const std::wstring text = L"\x7b2c" L"1\x9875 \xD800x\xDC00\n";
    const std::wstring readable = L"\x7b2c" L"1\x9875 \xFFFDx\xFFFD\n";
    for (const wchar_t* name : {L"escapes.docx", L"escapes.doc"}) {
        const std::wstring path = Output(name);
        ASSERT_EQ(Convert(L"-new", path, text), 0);
        EXPECT_EQ(Paragraphs(path), docread::ParagraphsOf(readable)) << WideToUtf8(name);
        WriteExpected(path, readable);
    }
    std::string rtf;
    FILE* file = _wfopen(Output(L"escapes.doc").c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    char buffer[4096];
    rtf.assign(buffer, fread(buffer, 1, sizeof(buffer), file));
    fclose(file);
    // 0x7B2C is 31532. 0x9875 read as a signed 16-bit value is 39029 - 65536 = -26507. U+FFFD the
    // same way is 65533 - 65536 = -3. Each number is followed by the one hex escape \'3f.
    EXPECT_NE(rtf.find("\\u31532\\'3f1\\u-26507\\'3f \\u-3\\'3fx\\u-3\\'3f\\par"), std::string::npos) << rtf;
}

TEST(Converter, RefusesBadCommandsAndForeignDocuments) {
    const std::wstring path = Output(L"refused.docx");
    DeleteFileW(path.c_str());
    // Exit code 1 for a missing text, an extra argument, an unknown command and an empty path.
    // None of these may create the file.
    EXPECT_EQ(RunRaw(L"-new \"" + path + L"\""), 1);
    EXPECT_EQ(RunRaw(L"-new \"" + path + L"\" \"a\" \"b\""), 1);
    EXPECT_EQ(RunRaw(L"-add \"" + path + L"\" \"a\""), 1);
    EXPECT_EQ(RunRaw(L"-new \"\" \"a\""), 1);
    EXPECT_FALSE(Exists(path));

    for (const wchar_t* name : {L"foreign.docx", L"foreign.doc"}) {
        const std::wstring foreign = testenv::WorkDir() + L"\\" + name;
        FILE* file = _wfopen(foreign.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        // The bytes begin with the ZIP local header signature, so only their content marks them as
        // not a package the converter wrote.
        const char foreignBytes[] = "PK\x03\x04 not a package of ours";
        fputs(foreignBytes, file);
        fclose(file);
        // Exit code 3 for both names: a .doc path holding these bytes is refused too.
        EXPECT_EQ(Convert(L"-naddtxt", foreign, L"x\n"), 3) << WideToUtf8(name);
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExW(foreign.c_str(), GetFileExInfoStandard, &data));
        // sizeof counts the terminator that fputs does not write, hence the minus one. An
        // unchanged size shows nothing was appended.
        EXPECT_EQ(data.nFileSizeLow, sizeof(foreignBytes) - 1);
    }
    // Exit code 2 when the target's folder does not exist.
    EXPECT_EQ(Convert(L"-new", testenv::WorkDir() + L"\\no-such-folder\\a.docx", L"x"), 2);
}

}  // namespace

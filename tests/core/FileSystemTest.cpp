/*
 * Checks four file helpers against real files in the test environment's work folder: turning a
 * file dialog's selection buffer into full paths, recognising a PDF by its extension and first
 * bytes, creating nested folders, and deleting a folder tree. Work builds each path and WriteBytes
 * fills files with exact bytes, so each test sets up its own files before calling the helper it
 * checks.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileDialogs.h"
#include "FileSystem.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

// Names may hold backslashes, so L"dir.pdf\\inside" gives a file inside a folder of the work
// directory.
std::wstring Work(const std::wstring& name) { return testenv::WorkDir() + L"\\" + name; }

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, with no line-end translation; a failed open ends
    // only this helper, and the calling test is marked failed but goes on.
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// Any readable attributes count, so folders and files both exist here.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A single pick leaves one full path and a NUL, with nameOffset inside it; for "C:\\a.jpg" the
// offset is 3 and the whole path is kept. Several picks leave the folder, then each name, then a
// double NUL; for L"C:\\\0a.jpg\0b.png\0\0" the offset is 4, and the root's own backslash is not
// doubled. Names come out in buffer order, b before a.
TEST(FileDialogs, SelectionBufferBecomesFullPaths) {
    struct Case {
        const char* what;
        std::wstring buffer;  // as the dialog leaves it, terminators included
        size_t nameOffset;
        std::vector<std::wstring> expected;
    } cases[] = {
        {"one file at a drive root", std::wstring(L"C:\\a.jpg\0", 9), 3, {L"C:\\a.jpg"}},
        {"one file deeper", std::wstring(L"C:\\in\\scan.pdf\0", 15), 6, {L"C:\\in\\scan.pdf"}},
        {"several at a drive root", std::wstring(L"C:\\\0a.jpg\0b.png\0\0", 17), 4, {L"C:\\a.jpg", L"C:\\b.png"}},
        {"several deeper", std::wstring(L"D:\\\x56fe\0b.png\0a.jpg\0\0", 17), 5,
         {L"D:\\\x56fe\\b.png", L"D:\\\x56fe\\a.jpg"}},
        {"no name offset", std::wstring(L"\0\0", 2), 0, {}},
    };
    for (const Case& c : cases) {
        // The entry already in the list must stay first: results are appended, not replacing it.
        std::vector<std::wstring> files = {L"C:\\kept.jpg"};
        std::wstring buffer = c.buffer;
        // Padding to 1024 NULs mimics the dialog's fixed-size buffer, so the parser must stop at
        // the double NUL, not at the buffer's end.
        buffer.resize(1024, L'\0');
        AppendSelectedFiles(buffer.data(), buffer.size(), c.nameOffset, files);
        std::vector<std::wstring> expected = {L"C:\\kept.jpg"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(files, expected) << c.what;
    }
}

// The extension is compared ignoring case and must belong to the file name, and at least four
// matching leading bytes are needed: the three-byte file fails.
TEST(FileSystem, CheckPdfFileLooksAtTheNameAndTheFirstBytes) {
    // The folder named like a PDF has to exist before WriteBytes can put a file inside it.
    ASSERT_TRUE(CreateDirectoryW(Work(L"dir.pdf").c_str(), nullptr));
    WriteBytes(Work(L"Scan.PDF"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    WriteBytes(Work(L"other.pdf"), "GIF89a");
    WriteBytes(Work(L"short.pdf"), "%PD");
    WriteBytes(Work(L"real.txt"), "%PDF-1.4");
    WriteBytes(Work(L"dir.pdf\\inside"), "%PDF-1.4");
    struct Case {
        std::wstring name;
        bool expected;
    } cases[] = {
        {L"Scan.PDF", true},            // capital extension
        {L"other.pdf", false},        // other bytes
        {L"short.pdf", false},        // three bytes
        {L"real.txt", false},         // the right bytes under another extension
        {L"dir.pdf\\inside", false},  // the last dot lies in a folder name
        {L"missing.pdf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPdfFile(Work(c.name)), c.expected) << WideToUtf8(c.name);
    }
}

// An existing path counts as success even when it is a file, as is a drive root; empty, null and
// relative paths fail, as does a path below a file.
TEST(FileSystem, MakeDirsCreatesMissingParents) {
    const std::wstring deep = Work(L"one\\two\\three");
    EXPECT_TRUE(MakeDirs(deep.c_str()));
    EXPECT_TRUE(GetFileAttributesW(deep.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(MakeDirs((deep + L"\\").c_str()));
    WriteBytes(Work(L"a-file"), "x");
    EXPECT_TRUE(MakeDirs(Work(L"a-file").c_str()));
    EXPECT_TRUE(MakeDirs(L"C:\\"));
    EXPECT_FALSE(MakeDirs(L""));
    EXPECT_FALSE(MakeDirs(nullptr));
    EXPECT_FALSE(MakeDirs(L"no-such-relative-folder"));
    EXPECT_FALSE(MakeDirs(Work(L"a-file\\below").c_str()));
}

// Each pass rebuilds the tree, since the previous pass removed it; a missing folder fails, while
// empty and null succeed with nothing to do.
TEST(FileSystem, DeleteDirTreeRemovesEverythingWithOrWithoutBackslash) {
    for (const wchar_t* suffix : {L"", L"\\"}) {
        const std::wstring root = Work(L"tree");
        ASSERT_TRUE(MakeDirs((root + L"\\a\\b").c_str()));
        WriteBytes(root + L"\\top.txt", "1");
        WriteBytes(root + L"\\a\\mid.txt", "2");
        WriteBytes(root + L"\\a\\b\\deep.txt", "3");
        EXPECT_TRUE(DeleteDirTree((root + suffix).c_str()));
        EXPECT_FALSE(Exists(root));
    }
    EXPECT_FALSE(DeleteDirTree(Work(L"no-such-folder").c_str()));
    EXPECT_TRUE(DeleteDirTree(L""));
    EXPECT_TRUE(DeleteDirTree(nullptr));
}

// The link sits inside the tree and points at a folder outside it; deleting the tree must remove
// the link itself and leave the target's file alone.
TEST(FileSystem, DeleteDirTreeRemovesALinkWithoutFollowingIt) {
    const std::wstring outside = Work(L"outside");
    ASSERT_TRUE(MakeDirs(outside.c_str()));
    WriteBytes(outside + L"\\keep.txt", "keep");
    const std::wstring tree = Work(L"linked-tree");
    ASSERT_TRUE(MakeDirs(tree.c_str()));
    const std::wstring link = tree + L"\\link";
    // The test is skipped when the system refuses the link, for example without the right
    // privilege, or makes something that is not a reparse point.
    if (!CreateSymbolicLinkW(link.c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
        !(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)) {
        GTEST_SKIP() << "this system makes no directory links";
    }
    EXPECT_TRUE(DeleteDirTree(tree.c_str()));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(outside + L"\\keep.txt"));
}

}  // namespace

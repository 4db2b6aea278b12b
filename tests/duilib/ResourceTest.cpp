// The skin archive: stored and deflated entries, names with either separator, bad archives.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <functional>
#include <string>

#include "UiTestKit.h"

using namespace DuiLib;

namespace {

// Twenty-three bytes; every case that reads expects exactly this text back, and the inflate-size
// cases claim one byte more or one byte less than its size.
const std::string kText = "hello hello hello hello";
// Entry data for method 8 (deflate): the sound case expects it to inflate to kText, and the read
// to check the result against the claimed size of 23.
const std::string kDeflatedText = "\xcb\x48\xcd\xc9\xc9\x57\xc8\x40\x27\x01";
// Its five bytes enter every offset below: the name starts at byte 46 of a directory record and at
// byte 30 of a local header.
const std::string kName = "a.xml";

// Appends the low 16 bits little-endian, as zip fields are stored; higher bits are dropped, so
// callers pass values that fit.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so Put32(out, 0x02014b50) appends the bytes 50 4b 01 02.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Overwrites an existing field in place for the damage cases; operator[] does no bounds check, so
// at + 1 must lie inside bytes.
void Set16(std::string& bytes, size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Set32(std::string& bytes, size_t at, std::uint32_t value) {
    Set16(bytes, at, value & 0xFFFF);
    Set16(bytes, at + 2, value >> 16);
}

// The central directory record of the one entry (CRCs are not checked by the reader).
std::string CentralHeader(unsigned method, const std::string& data, std::uint32_t size, std::uint32_t localOffset) {
    std::string out;
    // Field offsets within this record, which the damage cases write at: compressed size 20,
    // uncompressed size 24, name length 28, local header offset 42, name 46.
    Put32(out, 0x02014b50);
    Put16(out, 20);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, method);
    Put32(out, 0);  // time and date
    Put32(out, 0);  // CRC
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(kName.size()));
    // Bytes 30 to 41; the extra and comment lengths stay zero, so the record ends right after the
    // name, at 46 + 5 = 51 bytes.
    out.append(12, '\0');  // extra, comment, disk, attributes
    Put32(out, localOffset);
    return out + kName;
}

// An archive of one entry "a.xml": a lead-in, the local header and data, then the central
// directory and the end record. The lead-in is the end of another directory record of the same
// entry, whose first bytes (`before`) the test puts just before the archive in memory: a
// directory offset that wraps round on a 32-bit build finds that record whole.
struct Archive {
    std::string before;
    std::string bytes;
    size_t local = 0;
    size_t central = 0;
    size_t end = 0;
};

constexpr size_t kWrappedHead = 20;

Archive OneEntry(unsigned method, const std::string& data, std::uint32_t size) {
    Archive archive;
    // The wrapped copy's local offset is 46 + 5 - 20 = 31, the length of the lead-in, which is
    // exactly where the local header lands in bytes, so both copies of the record name the same
    // header.
    const std::string wrapped = CentralHeader(method, data, size, static_cast<std::uint32_t>(46 + kName.size() - kWrappedHead));
    // The first 20 bytes, from the signature up to the compressed size, go before the archive;
    // bytes begins with the remaining 31.
    archive.before = wrapped.substr(0, kWrappedHead);
    std::string& out = archive.bytes;
    out = wrapped.substr(kWrappedHead);
    archive.local = out.size();
    // Local header: sizes at 18 and 22, name length at 26, extra length at 28, name at 30, data
    // right after the name.
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, method);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(kName.size()));
    Put16(out, 0);
    out += kName + data;
    // The directory follows the data immediately; this offset is stored again in the end record.
    archive.central = out.size();
    out += CentralHeader(method, data, size, static_cast<std::uint32_t>(archive.local));
    archive.end = out.size();
    // End record: one entry on this disk and one in all, directory size at end + 12, directory
    // offset at end + 16, comment length zero, 22 bytes in total.
    Put32(out, 0x06054b50);
    Put32(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(archive.end - archive.central));
    Put32(out, static_cast<std::uint32_t>(archive.central));
    Put16(out, 0);
    return archive;
}

// Peak working set of the process so far, or 0 if the query fails; being a peak it only grows, so
// one large allocation during a case still shows afterwards.
size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

TEST(ResourceTest, ReadsLayoutsAndPicturesFromThePackedSkin) {
    // Loads the packed skin and makes the archive the resource source; the tests that replace the
    // archive call it again at their end.
    ASSERT_TRUE(uitest::UsePackedSkin());
    EXPECT_EQ(CPaintManagerUI::GetResourceType(), UILIB_ZIPRESOURCE);
    std::string bytes;
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));  // deflated
    EXPECT_NE(bytes.find("mainTab"), std::string::npos);
    // Backslash and forward slash both find the entry and, as the next lookup shows, case does not
    // matter; bytes 1 to 3 of any PNG file are the letters PNG.
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\unHead.png", bytes));  // stored
    EXPECT_EQ(bytes.compare(1, 3, "PNG"), 0);
    EXPECT_TRUE(CPaintManagerUI::LoadResourceFile(L"main/UNHEAD.png", bytes));
    // A missing name and an empty name both fail rather than returning some other entry.
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"Main\\none.png", bytes));
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"", bytes));
}

TEST(ResourceTest, RefusesWhatIsNoArchive) {
    // Starts with the end-record signature but holds no valid record; sizeof counts the
    // terminating zero too.
    const char junk[] = "PK\x05\x06 this is not an archive at all, just text";
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(junk, sizeof(junk)));
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(nullptr, 0));
    std::string bytes;
    // A refused archive leaves nothing to read from, even though the packed skin was loaded before
    // it.
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));
    ASSERT_TRUE(uitest::UsePackedSkin());
    EXPECT_TRUE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));
}

// Offsets and sizes that point outside the archive or claim more than it holds.
TEST(ResourceTest, RefusesDamagedArchivesAndEntries) {
    // 2^32 - 20: on a 32-bit build, adding it to the archive's start wraps to 20 bytes before it,
    // where before holds the head of a whole directory record.
    const std::uint32_t beforeTheArchive = static_cast<std::uint32_t>(0x100000000ull - kWrappedHead);
    // opens is the expected result of SetResourceZip and reads that of LoadResourceFile; cases
    // with opens true and reads false are caught only when the entry is read.
    struct Case {
        const char* what;
        std::function<void(Archive&)> damage;
        bool opens;
        bool reads;
    } cases[] = {
        {"sound", [](Archive&) {}, true, true},
        {"stored", [](Archive& a) { a = OneEntry(0, kText, static_cast<std::uint32_t>(kText.size())); }, true, true},
        {"directory offset wrapping to before the archive",
         [&](Archive& a) { Set32(a.bytes, a.end + 16, beforeTheArchive); }, false, false},
        {"directory offset past the end", [](Archive& a) { Set32(a.bytes, a.end + 16, 0x7FFFFFF0); }, false, false},
        {"central header cut short",
         [](Archive& a) { a.bytes.erase(a.central + 20, a.end - a.central - 20); }, false, false},
        {"name running past the end", [](Archive& a) { Set16(a.bytes, a.central + 28, 0xFFFF); }, false, false},
        {"local header offset wrapping to before the data",
         [](Archive& a) { Set32(a.bytes, a.central + 42, 0xFFFFFFF0); }, true, false},
        {"local header offset past the end", [](Archive& a) { Set32(a.bytes, a.central + 42, 0x7FFFFFF0); }, true, false},
        {"local header cut by the end",
         [](Archive& a) { Set32(a.bytes, a.central + 42, static_cast<std::uint32_t>(a.bytes.size() - 10)); }, true, false},
        {"local name and extra running past the end",
         [](Archive& a) { Set32(a.bytes, a.local + 26, 0xFFFFFFFF); }, true, false},
        {"compressed size past the end", [](Archive& a) { Set32(a.bytes, a.central + 20, 0xFFFFFFF0); }, true, false},
        {"claims 4 GB", [](Archive& a) { Set32(a.bytes, a.central + 24, 0xFFFFFFFF); }, true, false},
        {"inflates to less than it claims",
         [](Archive& a) { Set32(a.bytes, a.central + 24, static_cast<std::uint32_t>(kText.size() + 1)); }, true, false},
        {"inflates to more than it claims",
         [](Archive& a) { Set32(a.bytes, a.central + 24, static_cast<std::uint32_t>(kText.size() - 1)); }, true, false},
        {"stored, sizes that differ",
         [](Archive& a) {
             a = OneEntry(0, kText, static_cast<std::uint32_t>(kText.size()));
             Set32(a.bytes, a.central + 24, static_cast<std::uint32_t>(kText.size() + 1));
         },
         true, false},
    };
    // Without the archive type, LoadResourceFile would not read from the archive set below.
    CPaintManagerUI::SetResourceType(UILIB_ZIPRESOURCE);
    for (const Case& c : cases) {
        const size_t peakBefore = PeakMemory();
        // Each case starts from a fresh deflated archive; its damage either patches fields in
        // place or replaces the whole archive.
        Archive archive = OneEntry(8, kDeflatedText, static_cast<std::uint32_t>(kText.size()));
        c.damage(archive);
        // Lays before and bytes out contiguously so the memory just ahead of data holds the
        // lead-in; only the archive's own length is passed.
        const std::string buffer = archive.before + archive.bytes;
        const char* data = buffer.data() + archive.before.size();
        EXPECT_EQ(CPaintManagerUI::SetResourceZip(data, static_cast<unsigned>(archive.bytes.size())), c.opens)
            << c.what;
        std::string bytes;
        // A read is attempted even after a refused open, and must then fail as well.
        EXPECT_EQ(CPaintManagerUI::LoadResourceFile(L"a.xml", bytes), c.reads) << c.what;
        if (c.reads) {
            EXPECT_EQ(bytes, kText) << c.what;
        }
        // A claimed size is not taken on trust: nothing near it is allocated.
        EXPECT_LT(PeakMemory(), peakBefore + 256 * 1024 * 1024) << c.what;
    }
    // Puts the packed skin back for later tests, since the last case left a one-entry archive
    // loaded.
    ASSERT_TRUE(uitest::UsePackedSkin());
}

TEST(ResourceTest, InstancePathIsTheProgramFolder) {
    // The expected folder keeps the executable's path up to and including its last backslash.
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(CPaintManagerUI::GetInstancePath(), folder.c_str());
}

}  // namespace

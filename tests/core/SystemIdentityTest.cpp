/*
 * Writes values into HKEY_LOCAL_MACHINE and checks the readers of the package name, Windows
 * version and name, and adapter characteristics, which return text as UTF-8 and -1 or "unknown"
 * when nothing fits. It also checks, on built records, how the machine's MAC address is chosen and
 * formatted, and it runs the real adapter listing once.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "NetworkAdapters.h"
#include "SystemIdentity.h"

namespace {

// The installer's key that GetPackageName reads.
const wchar_t kPackageKey[] = L"Software\\Brannox_Zarvo";
// Each numbered subkey holds one adapter's NetCfgInstanceId and, optionally, its Characteristics.
const wchar_t kClassKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

void SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and counts the terminating NUL: "6.3" takes (3 + 1) * 2 = 8.
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
                                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) {
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_DWORD, &value, sizeof(value)));
}

TEST(SystemIdentity, PackageNameFromTheInstallersKey) {
    // The key is removed first so the first check sees no key at all.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPackageKey);
    EXPECT_EQ("unknown", GetPackageName()) << "no key";

    struct Case {
        std::wstring stored;
        std::string expected;
    } cases[] = {
        {L"zarvo_setup_01", "zarvo_setup_01"},
        {L"\u4e2d\u6587\u5305", "\xe4\xb8\xad\xe6\x96\x87\xe5\x8c\x85"},  // UTF-8, as it goes on the wire
        {L"", "unknown"},
        {L"\u0e01\u0e02\U0001F600", "\xe0\xb8\x81\xe0\xb8\x82\xf0\x9f\x98\x80"},  // beyond code page 936 too
        {std::wstring(99, L'p'), std::string(99, 'p')},
        {std::wstring(150, L'p'), "unknown"},  // longer than the reader takes
    };
    // Each case overwrites the same value. The reader keeps 99 characters but gives "unknown" for
    // 150, so its limit lies between the two; an empty name also gives "unknown".
    for (const Case& c : cases) {
        SetText(kPackageKey, L"PackageName", c.stored);
        EXPECT_EQ(c.expected, GetPackageName()) << c.stored.size() << " characters stored";
    }
    // The same value name stored as a DWORD is refused.
    SetDword(kPackageKey, L"PackageName", 5);
    EXPECT_EQ("unknown", GetPackageName()) << "a number is not a name";
}

// Both values are written into the real CurrentVersion key; the version is returned as text and
// the product name converted to UTF-8.
TEST(SystemIdentity, WindowsVersionAndName) {
    const wchar_t key[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";
    SetText(key, L"CurrentVersion", L"6.3");
    SetText(key, L"ProductName", L"Windows \u4e13\u4e1a\u7248");
    EXPECT_EQ("6.3", GetWindowsVersion());
    EXPECT_EQ("Windows \xe4\xb8\x93\xe4\xb8\x9a\xe7\x89\x88", GetWindowsName());
}

TEST(SystemIdentity, AdapterCharacteristicsByInstanceId) {
    // Without the class key every lookup gives -1.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
    EXPECT_EQ(-1, GetAdapterCharacteristics("{AAAA}")) << "no class key";
    SetText(std::wstring(kClassKey) + L"\\0000", L"NetCfgInstanceId", L"{AAAA-1111}");
    SetDword(std::wstring(kClassKey) + L"\\0000", L"Characteristics", 0x84);
    SetText(std::wstring(kClassKey) + L"\\0001", L"NetCfgInstanceId", L"{BBBB-2222}");
    SetDword(std::wstring(kClassKey) + L"\\0001", L"Characteristics", 0x1);
    SetText(std::wstring(kClassKey) + L"\\0002", L"NetCfgInstanceId", L"{CCCC-3333}");
    EXPECT_EQ(0x84, GetAdapterCharacteristics("{AAAA-1111}"));
    // Ids compare ignoring case, and an entry with no Characteristics value gives -1 as an unknown
    // id does.
    EXPECT_EQ(0x1, GetAdapterCharacteristics("{bbbb-2222}")) << "names compare ignoring case";
    EXPECT_EQ(-1, GetAdapterCharacteristics("{CCCC-3333}")) << "entry without characteristics";
    EXPECT_EQ(-1, GetAdapterCharacteristics("{DDDD}"));
}

// The address length defaults to 6 bytes, the length the chooser accepts.
AdapterRecord Adapter(const char* mac, int characteristics, int ifType, int length = 6) {
    AdapterRecord record;
    record.mac = mac;
    record.characteristics = characteristics;
    record.ifType = ifType;
    record.addressLength = length;
    return record;
}

// The ranking these cases show: a physical wired adapter first, whatever its position, then a
// physical wireless one, then a virtual one. An adapter missing from the class key
// (characteristics -1) counts as physical. Addresses are returned unchanged, and none is chosen
// from an 8-byte address or from an empty list.
TEST(SystemIdentity, MachineAdapterChoice) {
    const int ethernet = 6, wireless = 71, physical = 0x4, virtualAdapter = 0x1;
    struct Case {
        const char* name;
        std::vector<AdapterRecord> adapters;
        std::string expected;
    } cases[] = {
        {"wired wins over an earlier wireless",
         {Adapter("00-00-00-00-00-71", physical, wireless), Adapter("00-00-00-00-00-06", physical, ethernet)},
         "00-00-00-00-00-06"},
        {"wireless wins over a virtual adapter",
         {Adapter("00-00-00-00-00-0V", virtualAdapter, ethernet), Adapter("00-00-00-00-00-71", physical, wireless)},
         "00-00-00-00-00-71"},
        {"not found in the class key counts as physical",
         {Adapter("00-00-00-00-00-71", physical, wireless), Adapter("00-00-00-00-00-0U", -1, ethernet)},
         "00-00-00-00-00-0U"},
        {"an 8-byte address is never chosen",
         {Adapter("00-00-00-00-00-00-00-08", physical, ethernet, 8)},
         ""},
        {"only virtual adapters: the first 6-byte one",
         {Adapter("", virtualAdapter, 24, 0), Adapter("00-00-00-00-00-0A", virtualAdapter, ethernet),
          Adapter("00-00-00-00-00-0B", virtualAdapter, ethernet)},
         "00-00-00-00-00-0A"},
        {"no adapters", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ChooseMachineMac(c.adapters)) << c.name;
}

TEST(SystemIdentity, MacFormats) {
    const unsigned char address[8] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70};
    // Uppercase hex pairs joined by dashes; 6 and 8 bytes are formatted, 4 gives an empty text.
    EXPECT_EQ("00-1A-2B-3C-4D-5E", FormatMac(address, 6));
    EXPECT_EQ("00-1A-2B-3C-4D-5E-6F-70", FormatMac(address, 8));
    EXPECT_EQ("", FormatMac(address, 4));
}

// On this machine the listing is expected to give an empty result, and the chosen MAC is empty or
// 17 characters, six pairs and five dashes.
TEST(SystemIdentity, AdapterListingRunsOnThisMachine) {
    std::vector<AdapterRecord> adapters;
    EXPECT_EQ("", EnumAdapters(adapters));
    std::string mac = GetMacAddress();
    EXPECT_TRUE(mac.empty() || mac.size() == 17) << mac;
}

}  // namespace

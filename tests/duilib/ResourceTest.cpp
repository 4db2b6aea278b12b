// The skin archive: stored and deflated entries, names with either separator, bad archives.
#include <gtest/gtest.h>

#include "UiTestKit.h"

using namespace DuiLib;

namespace {

TEST(ResourceTest, ReadsLayoutsAndPicturesFromThePackedSkin) {
    ASSERT_TRUE(uitest::UsePackedSkin());
    EXPECT_EQ(CPaintManagerUI::GetResourceType(), UILIB_ZIPRESOURCE);
    std::string bytes;
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));  // deflated
    EXPECT_NE(bytes.find("mainTab"), std::string::npos);
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\unHead.png", bytes));  // stored
    EXPECT_EQ(bytes.compare(1, 3, "PNG"), 0);
    EXPECT_TRUE(CPaintManagerUI::LoadResourceFile(L"main/UNHEAD.png", bytes));
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"Main\\none.png", bytes));
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"", bytes));
}

TEST(ResourceTest, RefusesWhatIsNoArchive) {
    const char junk[] = "PK\x05\x06 this is not an archive at all, just text";
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(junk, sizeof(junk)));
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(nullptr, 0));
    std::string bytes;
    EXPECT_FALSE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));
    ASSERT_TRUE(uitest::UsePackedSkin());
    EXPECT_TRUE(CPaintManagerUI::LoadResourceFile(L"MainWnd.xml", bytes));
}

TEST(ResourceTest, InstancePathIsTheProgramFolder) {
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(CPaintManagerUI::GetInstancePath(), folder.c_str());
}

}  // namespace

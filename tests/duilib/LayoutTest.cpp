// Layouts read from a skin folder: includes, the font table, sizes, floats, tabs and lookup.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

// The font table that font.xml supplies: id 1 is the size 20 bold face that the title's font="1"
// names, and id 0 is marked default.
const char* kFonts = R"(<?xml version="1.0" encoding="utf-8"?>
<Window><Font id="0" name="微软雅黑" size="12" default="true"/><Font id="1" name="微软雅黑" size="20" bold="true"/></Window>)";

// The content of page.xml. The Include inside the tab makes this VerticalLayout the tab's second
// page, so pageLabel belongs to page index 1 and not to page0.
const char* kPage = R"(<VerticalLayout name="page1"><Label name="pageLabel" text="第二页" height="30"/></VerticalLayout>)";

// The main layout. Root inset 10 on a 400 by 300 window leaves a 380 by 280 area from (10,10). The
// two controls named closebtn let the lookup tests tell document order from subtree scope by their
// texts.
const char* kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" caption="0,0,0,30" mininfo="300,200">
  <Include source="font.xml"/>
  <VerticalLayout name="root" bkcolor="#FFFFFFFF" inset="10,10,10,10">
    <HorizontalLayout name="top" height="30" childpadding="5">
      <Label name="title" text="标题" font="1"/>
      <Button name="closebtn" text="first" width="40"/>
    </HorizontalLayout>
    <TabLayout name="tabs" selectedid="0">
      <VerticalLayout name="page0">
        <Control name="stretchA"/>
        <Button name="closebtn" text="second" height="40" padding="5,0,5,0"/>
        <Control name="stretchB"/>
      </VerticalLayout>
      <Include source="page.xml"/>
    </TabLayout>
    <Control name="floater" float="true" pos="100,100,150,120"/>
    <Label name="hidden" visible="false" height="50"/>
  </VerticalLayout>
</Window>)";

class LayoutTest : public ::testing::Test {
protected:
    // Each test starts from the three files registered as the skin folder, an opened window and
    // one pump, so the layout has been applied before any position is read.
    void SetUp() override {
        UseSkinFolder({{L"font.xml", kFonts}, {L"page.xml", kPage}, {L"layout.xml", kLayout}});
        window.Open();
        uitest::Pump();
    }
    // Built from layout.xml; Open in SetUp creates the window itself.
    TestWindow window{L"layout.xml"};
};

TEST_F(LayoutTest, TakesTheRootSizeAndBuildsBeforeInitWindow) {
    EXPECT_TRUE(window.initWindowSawControls);
    RECT rc;
    GetWindowRect(window.GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, 300);
    GetClientRect(window.GetHWND(), &rc);
    // A client right of 400, equal to the window width, means no frame or title bar is taken out
    // of the client area, even with a caption rect set.
    EXPECT_EQ(rc.right, 400) << "the client area is the whole window";
    EXPECT_EQ(window.GetPaintManager().GetMinInfo().cx, 300);
}

TEST_F(LayoutTest, FindControlReturnsTheFirstOfRepeatedNames) {
    // Both buttons carry this name. The top bar's one comes first in the document, and its text
    // "first" shows that lookup returns that one.
    CControlUI* close = window.Find(L"closebtn");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetText(), L"first");
    EXPECT_EQ(window.Find(L"nothing"), nullptr);
    auto* tabs = static_cast<CTabLayoutUI*>(window.Find(L"tabs")->GetInterface(L"TabLayout"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCount(), 2) << "the included page is the second tab";
    EXPECT_EQ(window.Find(L"pageLabel")->GetText(), L"第二页");
    auto* page0 = static_cast<CContainerUI*>(window.Find(L"page0")->GetInterface(L"Container"));
    // FindSubControl searches only below page0, so it finds the second button and cannot see
    // pageLabel on the other page.
    EXPECT_EQ(page0->FindSubControl(L"closebtn")->GetText(), L"second");
    EXPECT_EQ(page0->FindSubControl(L"pageLabel"), nullptr);
}

TEST_F(LayoutTest, PlacesFixedStretchedPaddedAndFloatingControls) {
    RECT top = window.Find(L"top")->GetPos();
    EXPECT_EQ(top.left, 10);
    EXPECT_EQ(top.top, 10);
    // 400 minus the right inset 10 gives 390; height 30 from top 10 gives bottom 40.
    EXPECT_EQ(top.right, 390);
    EXPECT_EQ(top.bottom, 40);
    RECT close = window.Find(L"closebtn")->GetPos();
    EXPECT_EQ(close.right, 390);
    // Fixed width 40 against the right edge: 390 - 40 = 350.
    EXPECT_EQ(close.left, 350);
    RECT title = window.Find(L"title")->GetPos();
    // 350 minus the child padding 5 gives 345; the title takes all the width left of that.
    EXPECT_EQ(title.right, 345) << "child padding 5 between title and button";
    // The tab fills what is left (the hidden label takes no room); the button sits in the
    // middle of its page between two equal stretches.
    RECT tabs = window.Find(L"tabs")->GetPos();
    EXPECT_EQ(tabs.top, 40);
    // The root has no child padding, so the tab starts right under the top bar at 40 and runs to
    // 300 - 10 = 290; the floater takes no room in the stack either.
    EXPECT_EQ(tabs.bottom, 290);
    auto* page0 = static_cast<CContainerUI*>(window.Find(L"page0"));
    RECT second = page0->FindSubControl(L"closebtn")->GetPos();
    EXPECT_EQ(second.bottom - second.top, 40);
    // Horizontal padding 5 on each side inside the 10..390 page gives 15 and 385.
    EXPECT_EQ(second.left, 15);
    EXPECT_EQ(second.right, 385);
    // The two stretches share 250 - 40 = 210 equally, 105 above and 105 below the button.
    EXPECT_EQ(second.top - tabs.top, tabs.bottom - second.bottom);
    RECT floater = window.Find(L"floater")->GetPos();
    EXPECT_EQ(floater.left, 100);
    EXPECT_EQ(floater.top, 100);
    EXPECT_EQ(floater.right, 150);
}

TEST_F(LayoutTest, AFloatMovedBySetPosKeepsItsPlaceThroughRelayout) {
    CControlUI* floater = window.Find(L"floater");
    // A float keeps the rectangle given by SetPos; the relayout below must not put it back to
    // pos="100,100,150,120".
    floater->SetPos(RECT{200, 50, 260, 80});
    window.GetPaintManager().UpdateLayout();
    RECT rc = floater->GetPos();
    EXPECT_EQ(rc.left, 200);
    EXPECT_EQ(rc.top, 50);
    EXPECT_EQ(rc.right, 260);
    EXPECT_EQ(rc.bottom, 80);
}

TEST_F(LayoutTest, ATabShowsOnlyItsSelectedPage) {
    auto* tabs = static_cast<CTabLayoutUI*>(window.Find(L"tabs")->GetInterface(L"TabLayout"));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(window.Find(L"page0")->IsShownInTree());
    EXPECT_FALSE(window.Find(L"pageLabel")->IsShownInTree());
    // Index 1 is the included page; once selected it is shown at the tab's top, 40.
    EXPECT_TRUE(tabs->SelectItem(1));
    uitest::Pump();
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_TRUE(window.Find(L"pageLabel")->IsShownInTree());
    EXPECT_EQ(window.Find(L"pageLabel")->GetPos().top, 40);
    // Only two pages exist, so index 2 is refused and the selection stays at 1.
    EXPECT_FALSE(tabs->SelectItem(2));
    EXPECT_EQ(tabs->GetCurSel(), 1);
}

TEST(LayoutMissing, AMissingLayoutGivesAWindowWithoutControls) {
    // An empty skin folder: the layout file cannot be found, yet Open still returns a window.
    UseSkinFolder({});
    TestWindow window(L"absent.xml");
    ASSERT_NE(window.Open(), nullptr);
    EXPECT_EQ(window.GetPaintManager().GetRoot(), nullptr);
    EXPECT_EQ(window.Find(L"closebtn"), nullptr);
    // No fixture owns this window, so the test destroys it itself.
    DestroyWindow(window.GetHWND());
}

TEST(LayoutBuilder, ReadsUtf8WithAByteOrderMarkAndEntities) {
    // The string starts with the UTF-8 byte order mark. The parser must skip it and decode the
    // entities, and the decoded angle brackets stay literal text, not mark-up.
    UseSkinFolder({{L"bom.xml", "\xEF\xBB\xBF<Window size=\"120,80\"><Label name=\"tip\" "
                                "text=\"&lt;c #ff0000&gt;提示&lt;/c&gt; &amp; &quot;x&quot;\"/></Window>"}});
    TestWindow window(L"bom.xml");
    window.Open();
    ASSERT_NE(window.Find(L"tip"), nullptr);
    EXPECT_EQ(window.Find(L"tip")->GetText(), L"<c #ff0000>提示</c> & \"x\"");
}

TEST(LayoutBuilder, BuildsATreeIntoAListAndOffersUnknownTagsToTheCallback) {
    UseSkinFolder({{L"item.xml", R"(<ListContainerElement name="row" height="56"><Label name="fileNameLab"/>
        <RotateImage name="custom"/><Button name="delFileBtn" width="20"/></ListContainerElement>)"},
                   {L"list.xml", R"(<Window size="200,200"><List name="list"/></Window>)"}});
    // Counts how often the builder asks for a control it does not know. Only rotateimage, compared
    // without case, gets a plain CControlUI; every other name gets null.
    struct Callback : IDialogBuilderCallback {
        int asked = 0;
        CControlUI* CreateControl(LPCTSTR name) override {
            ++asked;
            return lstrcmpiW(name, L"rotateimage") == 0 ? new CControlUI : nullptr;
        }
    } callback;
    TestWindow window(L"list.xml");
    window.Open();
    auto* list = static_cast<CListUI*>(window.Find(L"list")->GetInterface(L"List"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        // A new builder for each row. The paint manager passed in ties the built controls to the
        // window.
        CDialogBuilder builder;
        CControlUI* row = builder.Create(L"item.xml", nullptr, &callback, &window.GetPaintManager());
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(list->Add(row));
    }
    // Three builds and three asks: in each row only the RotateImage tag is offered, never the
    // known tags.
    EXPECT_EQ(callback.asked, 3);
    EXPECT_EQ(list->GetCount(), 3);
    auto* row = static_cast<CContainerUI*>(list->GetItemAt(1));
    CControlUI* button = row->FindSubControl(L"delFileBtn");
    EXPECT_EQ(button->GetParent(), row);
    // GetItemIndex counts only direct items of the list: the row is index 1, the button inside it
    // is -1.
    EXPECT_EQ(list->GetItemIndex(button->GetParent()), 1);
    EXPECT_EQ(list->GetItemIndex(button), -1);
    EXPECT_NE(row->FindSubControl(L"custom"), nullptr);
    EXPECT_TRUE(list->RemoveAt(0));
    // Removing item 0 shifts the former index 1 to 0.
    EXPECT_EQ(list->GetItemIndex(row), 0);
    list->RemoveAll();
    EXPECT_EQ(list->GetCount(), 0);
    DestroyWindow(window.GetHWND());
}

}  // namespace

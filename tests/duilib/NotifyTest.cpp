// The order of the notifications that windows rely on: buttons, options, groups, tabs.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

const char* kLayout = R"(<Window size="300,200"><VerticalLayout>
  <HorizontalLayout height="40">
    <Option name="a" text="A" group="g" selected="true" bindtablayout="pages" bindtabindex="0"/>
    <Option name="b" text="B" group="g" bindtablayout="pages" bindtabindex="1"/>
    <Option name="check" text="C"/>
    <Button name="button" text="按钮"/>
    <Button name="off" text="off" enabled="false"/>
  </HorizontalLayout>
  <TabLayout name="pages"><Label name="p0"/><Label name="p1"/></TabLayout>
  <List name="list"><ListContainerElement name="row" height="30"><Label name="inner" mouse="false"/></ListContainerElement></List>
</VerticalLayout></Window>)";

class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkinFolder({{L"notify.xml", kLayout}});
        window.Open(nullptr, WS_POPUP | WS_VISIBLE);
        uitest::Pump();
        // Building the window and the initial selection of option a may notify; clearing here
        // keeps only what each test causes.
        window.notes.clear();
    }
    // The named control must exist, since Find's result is used without a check; the cast goes
    // through the Option interface.
    COptionUI* Option(const wchar_t* name) {
        return static_cast<COptionUI*>(window.Find(name)->GetInterface(L"Option"));
    }
    using Notes = std::vector<std::wstring>;
    TestWindow window{L"notify.xml"};
};

TEST_F(NotifyTest, AButtonClickArrivesOnceAndADisabledButtonIsSilent) {
    uitest::Click(window.Find(L"button"));
    // The button with enabled="false" is clicked but sends nothing, so only one note remains.
    uitest::Click(window.Find(L"off"));
    uitest::Pump();
    EXPECT_EQ(window.notes, (Notes{L"click:button"}));
}

TEST_F(NotifyTest, ClickOnAGroupOptionComesFirstThenTheOthersLeaveThenItsOwnChange) {
    uitest::Click(window.Find(L"b"));
    uitest::Pump();
    // The order shown: the click first, then a leaving the group, then b's own change. Its
    // bindtabindex 1 moves the pages along.
    EXPECT_EQ(window.notes, (Notes{L"click:b", L"selectchanged:a", L"selectchanged:b"}));
    EXPECT_TRUE(Option(L"b")->IsSelected());
    EXPECT_FALSE(Option(L"a")->IsSelected());
    auto* pages = static_cast<CTabLayoutUI*>(window.Find(L"pages"));
    EXPECT_EQ(pages->GetCurSel(), 1) << "the bound tab follows the option";

    window.notes.clear();
    // Clicking b again neither unselects it nor reports a change.
    uitest::Click(window.Find(L"b"));
    uitest::Pump();
    EXPECT_EQ(window.notes, (Notes{L"click:b"})) << "a selected group option stays selected";
}

TEST_F(NotifyTest, SelectingInCodeNotifiesOnlyAChange) {
    // a is already selected from the layout, so nothing changes and no note appears. Notes are
    // written at once, without a pump.
    Option(L"a")->Selected(true);
    EXPECT_TRUE(window.notes.empty());
    Option(L"a")->Selected(false);
    Option(L"a")->Selected(true);
    EXPECT_EQ(window.notes, (Notes{L"selectchanged:a", L"selectchanged:a"}));
}

TEST_F(NotifyTest, AnOptionOutsideAGroupToggles) {
    uitest::Click(window.Find(L"check"));
    uitest::Click(window.Find(L"check"));
    uitest::Pump();
    // Outside a group each click flips the state, so two clicks end unselected.
    EXPECT_EQ(window.notes, (Notes{L"click:check", L"selectchanged:check", L"click:check", L"selectchanged:check"}));
    EXPECT_FALSE(Option(L"check")->IsSelected());
}

TEST_F(NotifyTest, ADoubleClickOnAListRowComesFromTheRow) {
    // inner has mouse="false", so a press at its centre hits the row around it.
    const RECT& rc = window.Find(L"inner")->GetPos();
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The posted sequence matches what a real double click produces: down, up, double-click, up.
    PostMessageW(window.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window.GetHWND(), WM_LBUTTONUP, 0, at);
    PostMessageW(window.GetHWND(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(window.GetHWND(), WM_LBUTTONUP, 0, at);
    uitest::Pump();
    // No click note appears, only the row's double-click.
    EXPECT_EQ(window.notes, (Notes{L"dbclick:row"}));
}

TEST_F(NotifyTest, SendNotifyReachesTheWindowAtOnce) {
    // No pump follows: SendNotify has already reached Notify when it returns.
    window.GetPaintManager().SendNotify(window.Find(L"a"), L"click");
    EXPECT_EQ(window.notes, (Notes{L"click:a"}));
}

}  // namespace

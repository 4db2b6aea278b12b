// Every window of the catalogue built from the packed skin: its size, its named controls and
// the texts the program relies on; a screenshot of each for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "UiTestKit.h"
#include "WindowCatalogue.h"
#include "XMLWnd.h"

using namespace DuiLib;

namespace {

// A catalogue window without behaviour: the custom picture tag becomes a plain control.
class SkinWindow : public CXMLWnd {
public:
    // m_entry keeps a reference to the entry, so the entry must outlive the window; every caller
    // here passes one of the catalogue's named entries.
    explicit SkinWindow(const WindowEntry& entry) : CXMLWnd(entry.layout), m_entry(entry) {}
    // Creates the window with the entry's title and styles at the default place and size, then
    // centres it and shows it without taking the focus; when Create fails it returns null, and
    // nothing is centred or shown.
    HWND Open() {
        HWND hwnd = Create(nullptr, m_entry.title, m_entry.style, m_entry.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT);
        if (hwnd) {
            CenterWindow();
            ShowWindow(true, false);
        }
        return hwnd;
    }
    // The builder calls this for tags it does not know: a case-insensitive match on RotateImage
    // gives a plain control, so the layout still builds and keeps the element's name; any other
    // unknown class gets null.
    CControlUI* CreateControl(LPCTSTR className) override {
        return lstrcmpiW(className, L"RotateImage") == 0 ? new CControlUI : nullptr;
    }

private:
    const WindowEntry& m_entry;
};

// One window's expectations: names that must resolve to a control, and a name-to-text map whose
// texts must match exactly, markup tags included.
struct LayoutCase {
    const WindowEntry* entry;
    std::vector<const wchar_t*> names;
    std::map<std::wstring, std::wstring> texts;
};

// One case per catalogue window, eleven in all. Names such as closebtn repeat across windows
// without clashing, because each window has its own paint manager. The addFileLab text keeps its
// inline tags because GetText returns the stored text, not what is drawn.
std::vector<LayoutCase> Cases() {
    return {
        {&kMainWindow,
         {L"loginBtn", L"LognBtn1", L"picOpt", L"pic2wordOpt", L"pdfOcrOpt", L"scrOpt", L"ticketOpt", L"selecCon",
          L"mainTab", L"categoryHor", L"idCardOpt", L"bankOpt", L"drivingOpt", L"vehicleOpt", L"invoiceOpt",
          L"businessOpt", L"addImageTab", L"addImageIcoTab", L"addFileLab", L"idCardFTab", L"idCardBTab",
          L"idCardRecHor", L"addEndIco", L"picAddEndLab", L"recoGifTab", L"recoLab", L"recoEndTxt", L"copyBtn",
          L"contrasrBtn", L"openRecogFileBtn", L"fileList", L"AllDeleteBtn", L"lblTitle", L"closebtn", L"menuBtn",
          L"minbtn", L"maxbtn", L"restorebtn", L"AddFileBtn", L"AddIdCardFBtn", L"AddIdCardBBtn",
          L"picAddCancelBtn", L"startRecoBtn"},
         {{L"picOpt", L"图片识别"}, {L"scrOpt", L"截图识别"}, {L"ticketOpt", L"证件发票识别"},
          {L"pic2wordOpt", L"图片转WORD"}, {L"pdfOcrOpt", L"PDF识别"}, {L"idCardOpt", L"身份证"},
          {L"bankOpt", L"银行卡"}, {L"drivingOpt", L"驾驶证"}, {L"vehicleOpt", L"行驶证"}, {L"invoiceOpt", L"发票"},
          {L"businessOpt", L"营业执照"}, {L"LognBtn1", L"登录/注册"}, {L"picAddCancelBtn", L"取消"},
          {L"startRecoBtn", L"开始识别"}, {L"recoLab", L"正在识别"}, {L"copyBtn", L"复制"}, {L"contrasrBtn", L"对比"},
          {L"openRecogFileBtn", L"文档打开"}, {L"AllDeleteBtn", L"批量删除"},
          {L"addFileLab", L"•支持添加PNG、JPG、JPEG、BMP格式图片<n><y 25>•支持批量添加图片，支持拖拽图片"}}},
        {&kContrastWindow,
         {L"titleLab", L"maxbtn", L"restorebtn", L"closebtn", L"upBtn", L"nextBtn", L"shrinkBtn", L"blowUpBtn",
          L"rotateBtn", L"imageHor", L"imageCont", L"vlSidebar", L"repealBtn", L"recoTxt"},
         {{L"titleLab", L"对比"}, {L"upBtn", L"上一张"}, {L"nextBtn", L"下一张"}, {L"shrinkBtn", L"缩小"},
          {L"blowUpBtn", L"放大"}, {L"rotateBtn", L"旋转"}, {L"repealBtn", L"撤销"}}},
        {&kLoginWindow,
         {L"refreBtn", L"closebtn", L"logBingTab", L"msgOpt", L"QRCodeOpt", L"typeTab", L"phoneREdit",
          L"verifyREdit", L"getVerifyBtn", L"msgLoginBtn", L"smsloginpromptlbl", L"QRCodeCont", L"refreQRCodeBtn",
          L"QRLabel", L"bindPhoneREdit", L"bindVerifyREdit", L"getbindVerifyBtn", L"bindBtn", L"bindLbl"},
         {{L"msgOpt", L"短信登录"}, {L"QRCodeOpt", L"扫码登录"}, {L"getVerifyBtn", L"获取验证码"},
          {L"msgLoginBtn", L"登录"}, {L"refreQRCodeBtn", L"点击刷新二维码"}}},
        {&kMessageWindow,
         {L"titleLab", L"contentlbl", L"leftbtn", L"rightbtn", L"closebtn"},
         {{L"titleLab", L"提示"}, {L"leftbtn", L"确定"}, {L"rightbtn", L"取消"}}},
        {&kTipWindow, {L"tipLab", L"seleOpt", L"btn1", L"btn2", L"closebtn"},
         {{L"seleOpt", L"不再提示"}, {L"btn1", L"取消"}, {L"btn2", L"关闭"}}},
        {&kRecogErrorWindow, {L"titleLab", L"closebtn", L"txtREdit"}, {{L"titleLab", L"提示"}}},
        {&kSettingsWindow,
         {L"DOCOpt", L"DOCXOpt", L"TXTOpt", L"normalPathOpt", L"userPathOpt", L"savePathLab", L"pathSeleBtn",
          L"Okbtn", L"closebtn"},
         {{L"DOCOpt", L"DOC"}, {L"DOCXOpt", L"DOCX"}, {L"TXTOpt", L"TXT"}, {L"normalPathOpt", L"默认路径"},
          {L"userPathOpt", L"自定义"}, {L"Okbtn", L"确定"}}},
        {&kFeedbackWindow, {L"detailedit", L"contactcombo", L"numberedit", L"submitbtn", L"closebtn"},
         {{L"submitbtn", L"提交问题"}}},
        {&kUserMenuWindow, {L"btn6", L"btn2", L"btn3", L"btn4", L"btn7", L"btn8", L"btn5"},
         {{L"btn6", L"保存设置"}, {L"btn2", L"问题反馈"}, {L"btn3", L"关于我们"}, {L"btn4", L"更新软件"},
          {L"btn7", L"历史记录"}, {L"btn8", L"人工客服"}, {L"btn5", L"注销用户"}}},
        {&kTrayMenuWindow, {L"btn1", L"btn2", L"btn3", L"btn4"},
         {{L"btn1", L"问题反馈"}, {L"btn2", L"关于我们"}, {L"btn3", L"更新软件"}, {L"btn4", L"退出程序"}}},
        {&kUpdateWindow, {L"titleLab", L"closebtn", L"progresslbl", L"progressprog", L"promptlbl"},
         {{L"titleLab", L"下载更新包"}, {L"progresslbl", L"下载中"}, {L"promptlbl", L"软件正在下载中"}}},
    };
}

// Truncates each wide character to one byte, so only ASCII survives unchanged; it is used for
// failure messages and gtest parameter names, where the layout and control names are ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The layout file name up to its first dot ("a.xml" gives "a"); with no dot, find returns npos and
// substr keeps the whole name. The result also names the gtest case, so it must be unique across
// the catalogue, because gtest rejects duplicate parameter names.
std::wstring ShotName(const WindowEntry& entry) {
    std::wstring name = entry.layout;
    return name.substr(0, name.find(L'.'));
}

class SkinLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    // An ASSERT in SetUp stops the test body, so no window is built from a skin that failed to
    // load.
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

// Pump lets the window lay itself out before anything is measured. GetWindowRect includes the
// frame, so the entry's width and height are outer sizes.
TEST_P(SkinLayoutTest, BuildsFromThePackedSkinWithItsNamedControls) {
    const LayoutCase& layout = GetParam();
    SkinWindow window(*layout.entry);
    ASSERT_NE(window.Open(), nullptr);
    uitest::Pump();
    RECT rc;
    GetWindowRect(window.GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, layout.entry->width);
    EXPECT_EQ(rc.bottom - rc.top, layout.entry->height);
    CPaintManagerUI& manager = window.GetPaintManager();
    // Only a nonzero minWidth turns on the minimum-size check, and minHeight is then checked with
    // it.
    if (layout.entry->minWidth) {
        EXPECT_EQ(manager.GetMinInfo().cx, layout.entry->minWidth);
        EXPECT_EQ(manager.GetMinInfo().cy, layout.entry->minHeight);
    }
    // EXPECT rather than ASSERT, so one run reports every missing name, not just the first.
    for (const wchar_t* name : layout.names) {
        EXPECT_NE(manager.FindControl(name), nullptr) << Narrow(name);
    }
    for (const auto& text : layout.texts) {
        CControlUI* control = manager.FindControl(text.first.c_str());
        // ASSERT here because the control is dereferenced on the next line.
        ASSERT_NE(control, nullptr) << Narrow(text.first);
        EXPECT_TRUE(control->GetText() == text.second.c_str()) << Narrow(text.first);
    }
    // The screenshot is named after the layout's stem, the same name the parameterised test
    // carries.
    EXPECT_TRUE(uitest::SaveScreenshot(window.GetHWND(), ShotName(*layout.entry)));
}

// The name generator turns each case into a readable test name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Catalogue, SkinLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return Narrow(ShotName(*info.param.entry));
                         });

// The window is a fixture member built from kMainWindow before SetUp opens it, and it is destroyed
// with the fixture after each test.
class MainWindowPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        ASSERT_NE(window.Open(), nullptr);
        uitest::Pump();
    }
    // Asks for the TabLayout interface instead of casting the control directly, so a control of
    // another class yields null rather than a wrongly typed pointer.
    CTabLayoutUI* Tab(const wchar_t* name) {
        return static_cast<CTabLayoutUI*>(window.GetPaintManager().FindControl(name)->GetInterface(L"TabLayout"));
    }
    SkinWindow window{kMainWindow};
};

TEST_F(MainWindowPages, RepeatedNamesAndGroupsAreAsTheWindowsExpect) {
    CPaintManagerUI& manager = window.GetPaintManager();
    // Five kind options (picOpt, pic2wordOpt, pdfOcrOpt, scrOpt, ticketOpt) share mainGroup, and
    // the six document options from idCardOpt to businessOpt share ticketGroup.
    EXPECT_EQ(manager.GetOptionGroup(L"mainGroup").size(), 5u);
    EXPECT_EQ(manager.GetOptionGroup(L"ticketGroup").size(), 6u);
    EXPECT_EQ(Tab(L"mainTab")->GetCount(), 4);
    EXPECT_EQ(Tab(L"addImageTab")->GetCount(), 4);
    EXPECT_EQ(Tab(L"addImageIcoTab")->GetCount(), 7);
    EXPECT_EQ(Tab(L"recoGifTab")->GetCount(), 2);
    EXPECT_FALSE(manager.FindControl(L"categoryHor")->IsVisible());
    EXPECT_FALSE(manager.FindControl(L"restorebtn")->IsVisible());
    // The background image attribute is compared as a whole string, so the destination rectangle
    // counts as well as the file.
    EXPECT_EQ(manager.FindControl(L"LognBtn1")->GetBkImage(), L"file='Main\\login.png' dest='0,0,26,26'");
    RECT highlight = manager.FindControl(L"selecCon")->GetPos();
    RECT picture = manager.FindControl(L"picOpt")->GetPos();
    // Both rectangles come from GetPos after layout, so the highlight must occupy exactly the
    // first option's place, not just overlap it.
    EXPECT_TRUE(EqualRect(&highlight, &picture)) << "the highlight starts under the first kind";
    // The width is the laid-out width from GetPos; any fixed width, padding or stretching in the
    // layout changes it.
    EXPECT_EQ(manager.FindControl(L"loginBtn")->GetPos().right - manager.FindControl(L"loginBtn")->GetPos().left, 37);
}

// Each step changes the window and leaves the change in place, so the order matters: the ID-card
// row stays shown on later pages. Screenshot results are not checked here; only the final text is.
TEST_F(MainWindowPages, EachPageForReview) {
    CPaintManagerUI& manager = window.GetPaintManager();
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page0_pictures");
    Tab(L"addImageTab")->SelectItem(1);
    manager.FindControl(L"idCardRecHor")->SetVisible(true);
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page0_idcard");
    Tab(L"addImageTab")->SelectItem(2);
    manager.FindControl(L"addEndIco")->SetBkImage(L"AddEnd\\mpicBk.png");
    manager.FindControl(L"picAddEndLab")->SetText(L"已选择3个文件");
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page0_added");
    manager.FindControl(L"categoryHor")->SetVisible(true);
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_categories");
    // The category row is hidden again so it does not appear in the shots of the later pages.
    manager.FindControl(L"categoryHor")->SetVisible(false);
    Tab(L"mainTab")->SelectItem(1);
    manager.FindControl(L"recoLab")->SetText(L"正在识别 (1/3)：发票.png");
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page1_recognizing");
    Tab(L"mainTab")->SelectItem(2);
    manager.FindControl(L"recoEndTxt")->SetText(L"第一行识别结果\n第二行：Korvell OCR 123\n\n第四行");
    manager.FindControl(L"contrasrBtn")->SetEnabled(false);
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page2_result");
    // The control must keep the line breaks and the empty line exactly as they were set.
    EXPECT_EQ(manager.FindControl(L"recoEndTxt")->GetText(), L"第一行识别结果\n第二行：Korvell OCR 123\n\n第四行");

    // The history page with rows built from their own layout, as the main window adds them.
    Tab(L"mainTab")->SelectItem(3);
    // Takes the List interface instead of casting, so a fileList of another class gives null and
    // stops the test at the next line.
    auto* list = static_cast<CListUI*>(manager.FindControl(L"fileList")->GetInterface(L"List"));
    ASSERT_NE(list, nullptr);
    // A fresh builder per row, each given the window's manager. Every row repeats the names
    // fileNameLab and the three buttons, so lookups go through the row's FindSubControl, not the
    // manager's FindControl, which returns only one control for a name.
    for (int i = 0; i < 12; ++i) {
        CDialogBuilder builder;
        auto* row = static_cast<CContainerUI*>(builder.Create(L"listItem.xml", nullptr, nullptr, &manager));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(list->Add(row));
        CControlUI* name = row->FindSubControl(L"fileNameLab");
        ASSERT_NE(name, nullptr);
        // Odd rows get the .docx name and the word icon, even rows the .txt name and the text
        // icon, so both kinds appear alternately in the shot.
        name->SetText(i % 2 ? L"C:\\文档\\识别结果_20201212.docx" : L"C:\\文档\\识别结果_20201212.txt");
        name->SetBkImage(i % 2 ? L"file='Main\\wordIco.png' dest='0,1,17,18'" : L"file='Main\\txtIco.png' dest='0,0,17,19'");
        for (const wchar_t* button : {L"openFileBtn", L"openDirBtn", L"delFileBtn"}) {
            ASSERT_NE(row->FindSubControl(button), nullptr);
            // Each button must be a direct child of the row, not nested inside a sub-container of
            // it.
            EXPECT_EQ(row->FindSubControl(button)->GetParent(), row);
        }
    }
    uitest::SaveScreenshot(window.GetHWND(), L"MainWnd_page3_history");
}

// The first steps of a fixed-size dialog's InitWindow, as the dialogs take them.
class FixedDialog : public SkinWindow {
public:
    // Uses the tip window's layout as a stand-alone fixed-size dialog.
    FixedDialog() : SkinWindow(kTipWindow) {}

protected:
    // WindowImplBase calls InitWindow during window creation, so these steps run before Open
    // centres and shows the window again.
    void InitWindow() override {
        RemoveMaximizeAndSizing();
        CenterWindow();
    }
};

TEST(SkinDialogs, AFixedDialogLosesMaximiseAndSizingAndCentresItself) {
    ASSERT_TRUE(uitest::UsePackedSkin());
    FixedDialog dialog;
    ASSERT_NE(dialog.Open(), nullptr);
    const LONG style = GetWindowLongW(dialog.GetHWND(), GWL_STYLE);
    // Every bit of kStyleMaximizeAndSizing must be gone from the style, while WS_MINIMIZEBOX,
    // checked next, must stay set.
    EXPECT_EQ(style & static_cast<LONG>(kStyleMaximizeAndSizing), 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0) << "only the two bits go";
    RECT rc;
    GetWindowRect(dialog.GetHWND(), &rc);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Compares twice the centres so that no halving is needed; a tolerance of 1 allows the half
    // pixel lost when the leftover room is odd. Example: work area 0 to 1366, window 400 wide:
    // left 483, right 883, sum 1366, difference 0.
    EXPECT_LE(std::abs((rc.left + rc.right) - (work.left + work.right)), 1);
    EXPECT_EQ(rc.right - rc.left, kTipWindow.width);

    // A cursor position set by a program does not stay put under Wine: the test asks with
    // screen points instead.
    const POINT inside{rc.left + 10, rc.top + 10};
    // The point lies 10 pixels right of and below the window's top-left corner; the test expects
    // the first rectangle to contain it and the second, 100 pixels further on, not to.
    EXPECT_TRUE(dialog.IsScreenPointInRect(inside, RECT{0, 0, 20, 20}));
    EXPECT_FALSE(dialog.IsScreenPointInRect(inside, RECT{100, 100, 120, 120}));
}

// Each dialog lives in its own block, so its window is destroyed before the next one opens; Open's
// and the screenshots' results are not checked, as the shots are for review.
TEST(SkinDialogs, DialogsWithTheirTextsForReview) {
    ASSERT_TRUE(uitest::UsePackedSkin());
    {
        SkinWindow box(kMessageWindow);
        box.Open();
        box.GetPaintManager().FindControl(L"contentlbl")->SetText(L"是否后台运行KorvellOCR文字识别(Zarvo专版)?");
        uitest::SaveScreenshot(box.GetHWND(), L"Msgbox_text");
    }
    {
        SkinWindow tip(kTipWindow);
        tip.Open();
        tip.GetPaintManager().FindControl(L"tipLab")->SetText(L"此操作将删除历史文件，是否继续操作？");
        tip.GetPaintManager().FindControl(L"seleOpt")->SetVisible(true);
        tip.GetPaintManager().FindControl(L"btn2")->SetText(L"继续");
        uitest::SaveScreenshot(tip.GetHWND(), L"TipWnd_text");
    }
    {
        SkinWindow report(kRecogErrorWindow);
        report.Open();
        report.GetPaintManager().FindControl(L"txtREdit")->SetText(
            L"以下文件识别失败：\n发票.png errorId:18\n报告.pdf（第2页）。errorId:216202\n");
        uitest::SaveScreenshot(report.GetHWND(), L"RecognitionErrorTip_text");
    }
    {
        SkinWindow update(kUpdateWindow);
        update.Open();
        // A plain static_cast with no interface check: progressprog must be a progress control in
        // the layout.
        static_cast<CProgressUI*>(update.GetPaintManager().FindControl(L"progressprog"))->SetValue(50);
        update.GetPaintManager().FindControl(L"progresslbl")->SetText(L"进度：2000kb/s。\n已下载: 50%");
        uitest::SaveScreenshot(update.GetHWND(), L"UpdateWnd_progress");
    }
    {
        SkinWindow login(kLoginWindow);
        login.Open();
        // A real click through the window's mouse messages, so the option's own handling switches
        // typeTab; Pump lets it run before the page is read.
        uitest::Click(login.GetPaintManager().FindControl(L"QRCodeOpt"));
        uitest::Pump();
        auto* typeTab = static_cast<CTabLayoutUI*>(login.GetPaintManager().FindControl(L"typeTab"));
        EXPECT_EQ(typeTab->GetCurSel(), 1) << "the option switches its bound page";
        // The label text carries a colour tag, so the shot shows the seconds left in a different
        // colour.
        login.GetPaintManager().FindControl(L"QRLabel")->SetText(
            L"请微信扫描登录，二维码有效期还剩<c #fe4e55>59秒</c>。");
        uitest::SaveScreenshot(login.GetHWND(), L"LoginWnd_qr");
    }
}

}  // namespace

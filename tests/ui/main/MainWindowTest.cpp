// The main window against the stand-ins: kinds and pages, dropped files, a whole recognition
// from adding the files to the result page and its history entry, the run's messages, the
// history list and file, the clipboard, the close question and the account look.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConfigFile.h"
#include "DocumentReader.h"
#include "HistoryFile.h"
#include "HttpAction.h"
#include "MainWnd.h"
#include "MenuTipWnd.h"
#include "MessageWnd.h"
#include "OcrApiClient.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "RecogMessages.h"
#include "RecogRunSupport.h"
#include "StandinControl.h"
#include "TestPictures.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "TrayMenuWnd.h"
#include "UiTestKit.h"
#include "UniqueHandle.h"
#include "User.h"
#include "WebMessages.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

const wchar_t* const kPictureTip = L"•支持添加PNG、JPG、JPEG、BMP格式图片<n><y 25>•支持批量添加图片，支持拖拽图片";
const wchar_t* const kPdfTip = L"•支持添加PDF文件<n><y 25>•支持批量添加文件，支持拖拽文件";

using testfiles::ReadBytes;
using uitest::PumpUntil;

// A drop of these paths as the shell makes it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// What the message boxes of a step said; each is answered with its left button.
struct MessageBoxes {
    std::vector<std::wstring> texts;
    uitest::ModalScript script{[this](WindowImplBase& window) {
        CControlUI* content = window.GetPaintManager().FindControl(L"contentlbl");
        CControlUI* report = window.GetPaintManager().FindControl(L"txtREdit");
        texts.push_back(content ? content->GetText().GetData() : report ? report->GetText().GetData() : L"?");
        window.Close(1);
    }};
};

// The update checks the web stand-in received.
size_t UpgradeChecks() {
    size_t count = 0;
    for (const Json::Value& entry : standin::Log("web")) {
        if (entry["query"].asString().find("type=Upgrade") != std::string::npos) ++count;
    }
    return count;
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        ASSERT_TRUE(uitest::UsePackedSkin());
    }

    void SetUp() override {
        ASSERT_TRUE(runtest::ResetWithCredentials());
        SetCopyToClipbrDTip(false);
        DeleteFileW(HistoryFilePath().c_str());
        CRecogCtrl::GetInstance()->SetOutType(0);
        {
            auto job = CRecogCtrl::GetInstance();
            std::lock_guard<std::recursive_mutex> guard(job->mutex);
            job->SetSaveDir(false, testenv::WorkDir());
        }
        Open();
    }

    void Open() {
        // The silent update check of the opening window finds nothing.
        Json::Value none;
        none["json"]["success"] = false;
        ASSERT_TRUE(standin::Script("web", "System.Upgrade", none));
        window = std::make_unique<CMainWnd>();
        ASSERT_NE(window->Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle), nullptr);
        uitest::Pump(100);
    }

    void TearDown() override { window.reset(); }

    // The opening window's quiet update check has had its answer, so that the stand-in's
    // scripts can change.
    void WaitForTheOpeningCheck() {
        ASSERT_TRUE(PumpUntil([] { return UpgradeChecks() > 0; }, 15000));
        uitest::Pump(500);
    }

    CControlUI* Control(const wchar_t* name) { return uitest::Find(window->GetPaintManager(), name); }
    CTabLayoutUI* Tab(const wchar_t* name) { return static_cast<CTabLayoutUI*>(Control(name)); }
    std::wstring Text(const wchar_t* name) { return Control(name)->GetText().GetData(); }
    void Shot(const wchar_t* name) { EXPECT_TRUE(uitest::SaveScreenshot(window->GetHWND(), name)); }

    int Kind() {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        return job->kind;
    }
    int SubMode() {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        return job->subMode;
    }
    // The result page of a run that recognised these texts.
    void ShowResultOf(const std::vector<std::wstring>& texts) {
        {
            auto job = CRecogCtrl::GetInstance();
            std::lock_guard<std::recursive_mutex> guard(job->mutex);
            job->texts = texts;
        }
        window->ShowResultPage();
    }
    std::wstring OutputPath() {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        return job->outputPath;
    }
    // Corrects the text in the comparison window, closed with its close button; what the
    // message boxes said afterwards (each answered with its left button).
    // The texts of the message boxes that the correction brought; boxShot names a screenshot of
    // the first one.
    std::vector<std::wstring> Correct(const wchar_t* corrected, const wchar_t* boxShot = nullptr) {
        std::vector<std::wstring> boxes;
        int shown = 0;
        {
            uitest::ModalScript script([&](WindowImplBase& modal) {
                if (CControlUI* text = modal.GetPaintManager().FindControl(L"recoTxt")) {
                    ++shown;
                    text->SetText(corrected);
                    uitest::Click(modal.GetPaintManager().FindControl(L"closebtn"));
                } else if (CControlUI* content = modal.GetPaintManager().FindControl(L"contentlbl")) {
                    boxes.push_back(content->GetText().GetData());
                    if (boxShot && boxes.size() == 1) {
                        EXPECT_TRUE(uitest::SaveScreenshot(modal.GetHWND(), boxShot));
                    }
                    modal.Close(1);
                }
            });
            uitest::Click(Control(L"contrasrBtn"));
            EXPECT_TRUE(PumpUntil([&] { return shown == 1 && IsWindowEnabled(window->GetHWND()); }, 10000));
            uitest::Pump(300);
        }
        return boxes;
    }
    // Opens the comparison window and closes it unchanged with its close button; the text it
    // showed. shot names a screenshot of it.
    std::wstring ComparisonText(const wchar_t* shot = nullptr) {
        std::wstring shown;
        int opened = 0;
        {
            uitest::ModalScript script([&](WindowImplBase& compare) {
                ++opened;
                shown = compare.GetPaintManager().FindControl(L"recoTxt")->GetText().Str();
                uitest::Pump(100);
                if (shot) {
                    EXPECT_TRUE(uitest::SaveScreenshot(compare.GetHWND(), shot));
                }
                uitest::Click(compare.GetPaintManager().FindControl(L"closebtn"));
            });
            uitest::Click(Control(L"contrasrBtn"));
            EXPECT_TRUE(PumpUntil([&] { return opened == 1 && IsWindowEnabled(window->GetHWND()); }, 10000));
            uitest::Pump(200);
        }
        return shown;
    }
    // Recognises one picture up to the result page; its output file.
    std::wstring RecogniseToResult(const wchar_t* picture) {
        window->TakeFiles({runtest::Picture(picture)});
        window->StartRecognition();
        EXPECT_TRUE(PumpUntil([&] { return SubMode() == 2; }, 60000));
        return OutputPath();
    }
    std::vector<std::wstring> Files() {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        return job->files;
    }
    bool HighlightUnder(const wchar_t* button) {
        const RECT a = Control(L"selecCon")->GetPos(), b = Control(button)->GetPos();
        return EqualRect(&a, &b) != FALSE;
    }
    CContainerUI* History() { return static_cast<CContainerUI*>(Control(L"fileList")); }
    // Opens the user menu with a click on the button and chooses an item; the menu's screen
    // rectangle, with the main window's and the button's rectangles.
    RECT ChooseFromMenu(const wchar_t* buttonName, UINT item, RECT& main, RECT& button) {
        RECT menuRect = {};
        {
            uitest::ModalScript script([&](WindowImplBase& menu) {
                GetWindowRect(menu.GetHWND(), &menuRect);
                menu.Close(item);
            });
            uitest::Click(Control(buttonName));
            uitest::Pump(300);
        }
        GetWindowRect(window->GetHWND(), &main);
        button = Control(buttonName)->GetPos();
        return menuRect;
    }

    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWindowTest, StartsWithThePictureKind) {
    EXPECT_EQ(Kind(), 0);
    EXPECT_EQ(SubMode(), 0);
    EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 0);
    EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), 0);
    EXPECT_EQ(Tab(L"addImageIcoTab")->GetCurSel(), 0);
    EXPECT_EQ(Text(L"addFileLab"), kPictureTip);
    EXPECT_EQ(Text(L"lblTitle"), kMainWindow.title);
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
    EXPECT_TRUE(HighlightUnder(L"picOpt"));
    wchar_t className[64] = {};
    GetClassNameW(window->GetHWND(), className, 64);
    EXPECT_STREQ(className, L"KORVELL_OCR-CLASS_Zarvo");
    Shot(L"main_add_pictures");
}

TEST_F(MainWindowTest, EachKindShowsItsAddPage) {
    struct Case {
        int kind;
        int addTab, iconTab;
        const wchar_t* tip;
    } cases[] = {{0, 0, 0, kPictureTip}, {1, 0, 0, kPictureTip}, {2, 0, 6, kPdfTip},     {5, 0, 1, kPictureTip},
                 {6, 0, 2, kPictureTip}, {7, 0, 3, kPictureTip}, {8, 0, 4, kPictureTip}, {9, 0, 5, kPictureTip},
                 {3, 3, 5, kPictureTip}, {4, 1, 5, kPictureTip}};
    for (const Case& c : cases) {
        window->ShowHistoryPage();
        window->SelectKind(c.kind);
        EXPECT_EQ(Kind(), c.kind);
        EXPECT_EQ(SubMode(), 0);
        EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 0);
        EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), c.addTab) << c.kind;
        EXPECT_EQ(Tab(L"addImageIcoTab")->GetCurSel(), c.iconTab) << c.kind << " (unchanged for 3 and 4)";
        EXPECT_EQ(Text(L"addFileLab"), c.tip) << c.kind;
    }
    window->SelectKind(2);
    uitest::Pump();
    Shot(L"main_add_pdf");
}

TEST_F(MainWindowTest, KindButtonsAndTheCardOverlay) {
    uitest::Click(Control(L"pdfOcrOpt"));
    uitest::Pump();
    EXPECT_EQ(Kind(), 2);
    EXPECT_TRUE(HighlightUnder(L"pdfOcrOpt"));

    // The card button opens the overlay and chooses the ID card at once.
    uitest::Click(Control(L"ticketOpt"));
    uitest::Pump();
    EXPECT_TRUE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 4);
    EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), 1);
    EXPECT_TRUE(HighlightUnder(L"ticketOpt"));
    Shot(L"main_card_overlay");

    // An option hides the overlay and chooses its kind.
    uitest::Click(Control(L"bankOpt"));
    uitest::Pump();
    EXPECT_FALSE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 5);
    EXPECT_EQ(Tab(L"addImageIcoTab")->GetCurSel(), 1);
    EXPECT_TRUE(HighlightUnder(L"ticketOpt"));

    // With a card kind chosen the card button keeps it.
    uitest::Click(Control(L"ticketOpt"));
    uitest::Pump();
    EXPECT_TRUE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 5);

    uitest::Click(Control(L"picOpt"));
    uitest::Pump();
    EXPECT_FALSE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 0);
    EXPECT_TRUE(HighlightUnder(L"picOpt"));
}

// After a card result the card button keeps the kind, and the panel opens over the result page,
// whose text box is a native window: the panel's choices must still be seen and take the clicks.
TEST_F(MainWindowTest, TheCardPanelLiesAboveTheResultPage) {
    auto showResult = [&] {
        ShowResultOf({L"卡号：6222 0000 1111 2222\n"});
        uitest::Pump();
    };
    uitest::Click(Control(L"ticketOpt"));
    uitest::Pump();
    uitest::Click(Control(L"bankOpt"));
    uitest::Pump();
    ASSERT_EQ(Kind(), 5);
    showResult();
    HWND resultBox = Control(L"recoEndTxt")->GetNativeWindow();
    ASSERT_NE(resultBox, nullptr);
    EXPECT_TRUE(IsWindowVisible(resultBox));

    uitest::Click(Control(L"ticketOpt"));
    uitest::Pump();
    ASSERT_TRUE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 2) << "the result page stays under the panel";
    for (const wchar_t* option : {L"idCardOpt", L"bankOpt", L"drivingOpt", L"vehicleOpt", L"invoiceOpt", L"businessOpt"}) {
        EXPECT_EQ(uitest::WindowAt(Control(option)), window->GetHWND()) << "a click on the choice reaches the panel";
    }
    Shot(L"main_card_panel_over_result");
    // It lies over the whole page tab, also in a larger window.
    SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1200, 800, SWP_NOMOVE | SWP_NOZORDER);
    uitest::Pump();
    const RECT panelRect = Control(L"categoryHor")->GetPos(), pages = Control(L"mainTab")->GetPos();
    EXPECT_TRUE(EqualRect(&panelRect, &pages));
    EXPECT_FALSE(IsWindowVisible(resultBox));
    uitest::Click(Control(L"drivingOpt"));
    uitest::Pump();
    EXPECT_FALSE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 6);

    // A click in the white column keeps the panel; one on the backdrop beside it closes it and
    // leaves the result page as it was.
    showResult();
    uitest::Click(Control(L"ticketOpt"));
    uitest::Pump();
    ASSERT_TRUE(Control(L"categoryHor")->IsVisible());
    auto* panel = static_cast<CContainerUI*>(Control(L"categoryHor"));
    auto* column = static_cast<CContainerUI*>(panel->GetItemAt(0));
    uitest::Click(column->GetItemAt(column->GetCount() - 1));
    uitest::Pump();
    EXPECT_TRUE(Control(L"categoryHor")->IsVisible());
    uitest::Click(panel->GetItemAt(1));
    uitest::Pump();
    EXPECT_FALSE(Control(L"categoryHor")->IsVisible());
    EXPECT_EQ(Kind(), 6);
    EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 2);
    EXPECT_TRUE(IsWindowVisible(resultBox)) << "the result text shows again";
}

TEST_F(MainWindowTest, AddedFilesPage) {
    window->TakeFiles({L"C:\\in\\b.png", L"C:\\in\\A.png", L"C:\\in\\a.png"});
    EXPECT_EQ(Files(), (std::vector<std::wstring>{L"C:\\in\\A.png", L"C:\\in\\a.png", L"C:\\in\\b.png"}));
    EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), 2);
    EXPECT_EQ(Text(L"picAddEndLab"), L"已选择3个文件");
    EXPECT_EQ(std::wstring(Control(L"addEndIco")->GetBkImage().GetData()), L"AddEnd\\mpicBk.png");
    Shot(L"main_files_added");

    window->TakeFiles({L"C:\\in\\only one.jpg"});
    EXPECT_EQ(Text(L"picAddEndLab"), L"已选择1个文件：only one.jpg");
    EXPECT_EQ(std::wstring(Control(L"addEndIco")->GetBkImage().GetData()), L"AddEnd\\picBk.png");

    // The cancel link goes back to the kind's empty page.
    uitest::Click(Control(L"picAddCancelBtn"));
    uitest::Pump();
    EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), 0);
}

TEST_F(MainWindowTest, IdCardSides) {
    window->SelectKind(4);
    window->TakeIdCardImage(L"C:\\cards\\front.jpg", false);
    EXPECT_EQ(Tab(L"idCardFTab")->GetCurSel(), 1);
    EXPECT_EQ(Tab(L"idCardBTab")->GetCurSel(), 0);
    EXPECT_FALSE(Control(L"idCardRecHor")->IsVisible());
    window->TakeIdCardImage(L"C:\\cards\\back.jpg", true);
    EXPECT_EQ(Tab(L"idCardBTab")->GetCurSel(), 1);
    EXPECT_TRUE(Control(L"idCardRecHor")->IsVisible());
    // Each chosen side shows a picture of its own, plainly not the empty one, over its file name.
    struct Side {
        const wchar_t* tab;
        const wchar_t* name;
    } sides[] = {{L"idCardFTab", L"front.jpg"}, {L"idCardBTab", L"back.jpg"}};
    for (const Side& side : sides) {
        CControlUI* empty = Tab(side.tab)->GetItemAt(0);
        CControlUI* chosen = Tab(side.tab)->GetItemAt(1);
        const std::wstring picture = chosen->GetBkImage().GetData();
        EXPECT_NE(window->GetPaintManager().GetImage(picture.c_str()), nullptr) << side.name;
        EXPECT_NE(picture, std::wstring(empty->GetBkImage().GetData()));
        EXPECT_EQ(std::wstring(chosen->GetText().GetData()), side.name);
    }
    uitest::Pump();
    Shot(L"main_id_card_chosen");
    // Choosing the kind again shows both sides empty, the pictures stay stored.
    window->SelectKind(4);
    EXPECT_EQ(Tab(L"idCardFTab")->GetCurSel(), 0);
    EXPECT_FALSE(Control(L"idCardRecHor")->IsVisible());
}

// A card name too long for its box is shortened inside the box's text rectangle (the button
// less its text padding) and ends with the whole "...": with emoji as with plain letters.
TEST_F(MainWindowTest, ALongCardNameIsShortenedInsideItsBox) {
    std::wstring emoji;
    for (int i = 0; i < 20; ++i) emoji += L"\U0001F600";
    const struct {
        const char* what;
        std::wstring name;
        const wchar_t* shot;
    } cases[] = {
        {"emoji", L"身份证" + emoji + L"正面\u00df.jpg", L"main_id_card_name_with_emoji"},
        {"200 letters", std::wstring(200, L'a') + L".jpg", L"main_id_card_name_of_200_letters"},
    };
    window->SelectKind(4);
    for (const auto& c : cases) {
        window->TakeIdCardImage(L"C:\\cards\\" + c.name, false);
        CControlUI* chosen = Tab(L"idCardFTab")->GetItemAt(1);
        ASSERT_EQ(std::wstring(chosen->GetText().GetData()), c.name);
        uitest::Pump();
        Shot(c.shot);
        const RECT item = chosen->GetPos();
        const RECT box = {item.left + 10, item.top, item.right - 10, item.bottom - 14};  // its text padding
        const uitest::TextInk dots(window->GetHWND(), chosen, L"...");
        const uitest::TextInk text(window->GetHWND(), chosen, c.name);
        const RECT ink = text.Bounds();
        EXPECT_TRUE(text.Inside(box)) << c.what << ": drawn from " << ink.left << "," << ink.top << " to " << ink.right
                                      << "," << ink.bottom;
        // The right end of the text is the "..." drawn alone, column by column.
        EXPECT_TRUE(text.EndsWith(dots)) << c.what << ": ends with the whole ellipsis";
    }
}

TEST_F(MainWindowTest, DroppedFiles) {
    const std::wstring work = testenv::WorkDir();
    const std::wstring png = runtest::Picture(L"drop.png");
    const std::wstring pngNamedTxt = work + L"\\really-a-png.txt";
    CopyFileW(png.c_str(), pngNamedTxt.c_str(), FALSE);
    const std::wstring empty = work + L"\\empty.png";
    ASSERT_TRUE(uitest::WriteBytes(empty, ""));
    const std::wstring pdf = work + L"\\doc.PDF", fakePdf = work + L"\\fake.pdf";
    ASSERT_TRUE(uitest::WriteBytes(pdf, "%PDF-1.4\n"));
    ASSERT_TRUE(uitest::WriteBytes(fakePdf, "not a pdf"));

    struct Case {
        int kind;
        std::vector<std::wstring> dropped;
        std::vector<std::wstring> taken;  // empty: refused with the message
    } cases[] = {
        {0, {pngNamedTxt, empty}, {pngNamedTxt}},
        {0, {empty, pdf}, {}},
        {2, {fakePdf, pdf}, {pdf}},
        {2, {png}, {}},
    };
    for (const Case& c : cases) {
        window->SelectKind(c.kind);
        window->TakeFiles({L"C:\\before.png"});
        MessageBoxes boxes;
        SendMessageW(window->GetHWND(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(c.dropped)), 0);
        if (c.taken.empty()) {
            EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"文件格式错误。"});
            EXPECT_EQ(Files(), std::vector<std::wstring>{L"C:\\before.png"}) << "the inputs stay";
        } else {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_EQ(Files(), c.taken);
        }
    }

    // Not on the ID-card kind, nor while another page shows.
    for (int step = 0; step < 2; ++step) {
        window->SelectKind(step == 0 ? 4 : 0);
        if (step == 1) window->ShowHistoryPage();
        MessageBoxes boxes;
        SendMessageW(window->GetHWND(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({png})), 0);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_NE(Files(), std::vector<std::wstring>{png});
    }
}

TEST_F(MainWindowTest, WholeRecognitionFromAddingToTheHistory) {
    const std::wstring a = runtest::Picture(L"a.png"), b = runtest::Picture(L"b.png");
    // The first answer waits a little, so that the recognizing page can be seen.
    ASSERT_TRUE(standin::Script("ocr", "general_basic", runtest::OneLineAnswer("第一张", 1.0)));
    window->TakeFiles({b, a});
    MessageBoxes boxes;
    window->StartRecognition();
    ASSERT_TRUE(PumpUntil([&] { return Text(L"recoLab").find(L"(1/2)") != std::wstring::npos; }, 10000));
    EXPECT_EQ(SubMode(), 1);
    EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 1);
    EXPECT_EQ(Tab(L"recoGifTab")->GetCurSel(), 1);
    EXPECT_EQ(Text(L"recoLab"), L"正在识别 (1/2)：a.png");
    Shot(L"main_recognizing");

    ASSERT_TRUE(PumpUntil([&] { return SubMode() == 2; }, 60000));
    EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), 2);
    EXPECT_EQ(Text(L"recoEndTxt"), L"第一张\n" + runtest::DefaultText());
    EXPECT_TRUE(Control(L"copyBtn")->IsEnabled());
    EXPECT_TRUE(boxes.texts.empty()) << "nothing failed";
    uitest::Pump(100);
    Shot(L"main_result");

    std::wstring output;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        output = job->outputPath;
    }
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(ReadBytes(output), runtest::TxtBytes(L"第一张\n" + runtest::DefaultText()));
    ASSERT_EQ(History()->GetCount(), 1);
    EXPECT_EQ(std::wstring(History()->GetItemAt(0)->GetUserData().GetData()), output);
    std::string line;
    ASSERT_TRUE(WideToSystemAnsi(output + L"\r\n", line));
    EXPECT_EQ(ReadBytes(HistoryFilePath()), line);

    window->ShowHistoryPage();
    EXPECT_EQ(Kind(), 10);
    EXPECT_TRUE(Control(L"AllDeleteBtn")->IsEnabled());
    uitest::Pump();
    Shot(L"main_history");
}

TEST_F(MainWindowTest, CorrectionIsWrittenToTheOutput) {
    const std::wstring output = RecogniseToResult(L"fix.png");
    ASSERT_FALSE(output.empty());
    // The comparison window: the text is corrected and the window closed with its close button.
    int shown = 0;
    {
        uitest::ModalScript script([&](WindowImplBase& compare) {
            ++shown;
            compare.GetPaintManager().FindControl(L"recoTxt")->SetText(L"改正的文字\nline 2");
            uitest::Click(compare.GetPaintManager().FindControl(L"closebtn"));
        });
        uitest::Click(Control(L"contrasrBtn"));
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && IsWindowEnabled(window->GetHWND()); }, 10000));
        uitest::Pump(200);
    }
    EXPECT_EQ(Text(L"recoEndTxt"), L"改正的文字\nline 2");
    EXPECT_EQ(ReadBytes(output), runtest::TxtBytes(L"改正的文字\nline 2"));
    EXPECT_EQ(History()->GetCount(), 1) << "the history keeps its one entry";
}

// A recognised text keeps every character the service sent and holds each line end once: on the
// result page, in the comparison window and back, and in the .txt output (UTF-8, since the ANSI
// code page lacks some of them).
TEST_F(MainWindowTest, RecognisedTextKeepsEveryCharacterAndItsLineEnds) {
    ASSERT_TRUE(standin::Script("ocr", "general_basic",
                                runtest::OneLineAnswer("面积m² 表情😀 Straße ½ ™\r\nCR LF\rCR")));
    const std::wstring kept = L"面积m\u00b2 表情\U0001F600 Stra\u00dfe \u00bd \u2122\nCR LF\nCR\n";
    const std::string txt = "\xEF\xBB\xBF面积m² 表情😀 Straße ½ ™\r\nCR LF\r\nCR\r\n";
    const std::wstring output = RecogniseToResult(L"every_character.png");
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(Text(L"recoEndTxt"), kept);
    EXPECT_EQ(ReadBytes(output), txt);
    uitest::Pump(100);
    Shot(L"main_result_every_character");

    EXPECT_EQ(ComparisonText(L"compare_every_character"), kept);
    EXPECT_EQ(Text(L"recoEndTxt"), kept) << "opened and closed, the text is as it was";
    EXPECT_EQ(ReadBytes(output), txt);
}

// A NUL in a recognised line loses nothing after it: the result page, the comparison window and
// the output (written by the run, and again after the comparison) hold the whole page, with only
// the NUL left out.
TEST_F(MainWindowTest, ANulInTheRecognisedTextLosesNothingAfterIt) {
    Json::Value answer;
    answer["body"] = R"({"log_id": 1, "words_result_num": 3,
        "words_result": [{"words": "前\u0000后 m²"}, {"words": "第二行"}, {"words": "\u0000第三行"}]})";
    const std::wstring shown = L"前后 m\u00b2\n第二行\n第三行\n";
    for (int outType : {0, 2}) {
        SCOPED_TRACE(outType);
        ASSERT_TRUE(standin::Script("ocr", "general_basic", answer));
        CRecogCtrl::GetInstance()->SetOutType(outType);
        const std::wstring output = RecogniseToResult(outType == 0 ? L"nul_char.png" : L"nul_char_docx.png");
        ASSERT_FALSE(output.empty());
        auto expectWholeOutput = [&] {
            if (outType == 0) {
                EXPECT_EQ(ReadBytes(output), "\xEF\xBB\xBF前后 m²\r\n第二行\r\n第三行\r\n");
                return;
            }
            std::vector<std::wstring> paragraphs;
            std::string error;
            ASSERT_TRUE(docread::ReadDocumentParagraphs(output, paragraphs, error)) << error;
            EXPECT_EQ(paragraphs, (std::vector<std::wstring>{L"前后 m\u00b2", L"第二行", L"第三行"}));
        };
        EXPECT_EQ(Text(L"recoEndTxt"), shown);
        expectWholeOutput();
        uitest::Pump(100);
        if (outType == 0) Shot(L"main_result_nul");

        EXPECT_EQ(ComparisonText(outType == 0 ? L"compare_nul" : nullptr), shown);
        EXPECT_EQ(Text(L"recoEndTxt"), shown);
        expectWholeOutput();
    }
}

TEST_F(MainWindowTest, ACorrectionThatCannotBeWrittenIsTold) {
    const std::wstring output = RecogniseToResult(L"held.png");
    ASSERT_FALSE(output.empty());
    // The cause is the other program, not the folder.
    const std::vector<std::wstring> told = {L"保存文件“" + output +
                                            L"”失败，该文件正被其他程序打开，请关闭后重试。识别结果可在本页复制。"};
    {
        // Another program holds the output open, sharing nothing, while the text is corrected:
        // each correction is told.
        UniqueHandle held(CreateFileW(output.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(Correct(L"改正的文字", L"main_correction_held_box"), told);
        EXPECT_EQ(Text(L"recoEndTxt"), L"改正的文字") << "the corrected text stays to be copied";
        Shot(L"main_correction_held");
        EXPECT_EQ(Correct(L"第二次改正"), told);
    }
    // Let go, the next correction reaches the output.
    EXPECT_EQ(Correct(L"第三次改正"), std::vector<std::wstring>{});
    EXPECT_EQ(ReadBytes(output), runtest::TxtBytes(L"第三次改正"));
    EXPECT_EQ(History()->GetCount(), 1) << "the history keeps its one entry";
}

TEST_F(MainWindowTest, ACorrectedPageDoesNotRunIntoTheNext) {
    window->TakeFiles({runtest::Picture(L"p1.png"), runtest::Picture(L"p2.png")});
    window->StartRecognition();
    ASSERT_TRUE(PumpUntil([&] { return SubMode() == 2; }, 60000));
    const std::wstring output = OutputPath();
    // The first page's final line break is gone, as after typing on its empty last line.
    EXPECT_EQ(Correct(L"第一页"), std::vector<std::wstring>{});
    EXPECT_EQ(Text(L"recoEndTxt"), L"第一页\n" + runtest::DefaultText());
    EXPECT_EQ(ReadBytes(output), runtest::TxtBytes(L"第一页\n" + runtest::DefaultText()));
}

TEST_F(MainWindowTest, AnOutputThatCouldNotBeMadeIsMadeByACorrection) {
    // A file stands where the save folder should be.
    const std::wstring folder = testenv::WorkDir() + L"\\late";
    ASSERT_TRUE(uitest::WriteBytes(folder, ""));
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->saveDir = folder;
    }
    window->TakeFiles({runtest::Picture(L"late.png")});
    {
        MessageBoxes boxes;
        window->StartRecognition();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 60000));
    }
    EXPECT_EQ(History()->GetCount(), 0);
    // The folder is made; the correction goes where the output was meant to go.
    ASSERT_TRUE(DeleteFileW(folder.c_str()));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(Correct(L"改正的文字"), std::vector<std::wstring>{});
    const std::wstring output = folder + L"\\late.txt";
    EXPECT_EQ(ReadBytes(output), runtest::TxtBytes(L"改正的文字"));
    ASSERT_EQ(History()->GetCount(), 1) << "the file that now exists is listed";
    EXPECT_EQ(std::wstring(History()->GetItemAt(0)->GetUserData().GetData()), output);
    EXPECT_EQ(Correct(L"再改"), std::vector<std::wstring>{});
    EXPECT_EQ(History()->GetCount(), 1) << "and listed once";
}

TEST_F(MainWindowTest, AMissingConverterIsToldAsNoDocument) {
    CRecogCtrl::GetInstance()->SetOutType(1);
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    ASSERT_TRUE(MoveFileW(converter.c_str(), (converter + L".away").c_str()));
    window->TakeFiles({runtest::Picture(L"nodoc.png")});
    std::vector<std::wstring> boxes;
    uitest::ModalScript script([&](WindowImplBase& box) {
        boxes.push_back(uitest::Find(box.GetPaintManager(), L"contentlbl")->GetText().GetData());
        EXPECT_TRUE(uitest::SaveScreenshot(box.GetHWND(), L"main_no_document"));
        box.Close(1);
    });
    window->StartRecognition();
    const bool told = PumpUntil([&] { return !boxes.empty(); }, 60000);
    ASSERT_TRUE(MoveFileW((converter + L".away").c_str(), converter.c_str()));
    ASSERT_TRUE(told);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"生成文档“" + testenv::WorkDir() +
                                               L"\\nodoc.doc”失败。识别结果可在本页复制。"});
    EXPECT_EQ(History()->GetCount(), 0);
}

TEST_F(MainWindowTest, AnOutputThatCannotBeWrittenIsTold) {
    // A file stands where the save folder should be.
    const std::wstring taken = testenv::WorkDir() + L"\\taken";
    HANDLE file = CreateFileW(taken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->saveDir = taken;
    }
    window->TakeFiles({runtest::Picture(L"lost.png")});
    MessageBoxes boxes;
    window->StartRecognition();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 60000));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"保存文件“" + taken + L"\\lost.txt”失败，请检查保存目录。识别结果可在本页复制。"});
    EXPECT_EQ(SubMode(), 2);
    EXPECT_EQ(Text(L"recoEndTxt"), runtest::DefaultText()) << "the text stays to be copied";
    EXPECT_TRUE(Control(L"copyBtn")->IsEnabled());
    EXPECT_EQ(History()->GetCount(), 0) << "no entry names a file that does not exist";
    EXPECT_EQ(GetFileAttributesW(HistoryFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, CancelledScreenshotChoosesPictures) {
    // The tool is cancelled with the right button as soon as it shows.
    std::atomic<bool> cancelled{false};
    std::thread escape([&] {
        for (int i = 0; i < 400 && !cancelled; ++i) {
            if (HWND tool = FindWindowW(L"screenshotwnd", nullptr)) {
                PostMessageW(tool, WM_RBUTTONDOWN, 0, 0);
                cancelled = true;
            }
            Sleep(25);
        }
    });
    uitest::Click(Control(L"scrOpt"));
    uitest::Pump(300);
    const bool ended = PumpUntil([&] { return cancelled && Kind() == 0; }, 15000);
    escape.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(IsWindowVisible(window->GetHWND()));
    EXPECT_TRUE(HighlightUnder(L"picOpt"));
    EXPECT_EQ(Tab(L"addImageTab")->GetCurSel(), 0);
}

TEST_F(MainWindowTest, UserAndTrayMenus) {
    // The user menu's history item opens the history page, except during a run.
    for (int subMode : {1, 0}) {
        {
            auto job = CRecogCtrl::GetInstance();
            std::lock_guard<std::recursive_mutex> guard(job->mutex);
            job->subMode = subMode;
        }
        RECT main, button;
        const RECT menuRect = ChooseFromMenu(L"menuBtn", 7, main, button);
        EXPECT_EQ(menuRect.right, main.left + 1 + button.right) << "the menu ends at the button's right edge";
        EXPECT_EQ(menuRect.top, main.top + 1 + button.bottom);
        EXPECT_EQ(Tab(L"mainTab")->GetCurSel(), subMode == 1 ? 0 : 3);
    }
    // The tray menu's exit item closes the main window.
    {
        uitest::ModalScript script([&](WindowImplBase& menu) { menu.Close(4); });
        SendMessageW(window->GetHWND(), WM_TRAY_NOTIFY, 107, WM_RBUTTONUP);
        uitest::Pump(200);
    }
    EXPECT_FALSE(IsWindow(window->GetHWND()));
}

TEST_F(MainWindowTest, FailedPicturesAreReported) {
    Json::Value refused;
    refused["json"]["error_code"] = 216201;
    refused["json"]["error_msg"] = "image format error";
    Json::Value answers(Json::arrayValue);
    answers.append(runtest::OneLineAnswer("ok"));
    answers.append(refused);
    ASSERT_TRUE(standin::Script("ocr", "general_basic", answers));
    window->TakeFiles({runtest::Picture(L"one.png"), runtest::Picture(L"two.png")});
    MessageBoxes boxes;
    window->StartRecognition();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 60000));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"以下文件识别失败：\ntwo.png errorId:216201\n"});
    EXPECT_EQ(SubMode(), 2) << "the result page shows under the report";
    EXPECT_EQ(History()->GetCount(), 1);
}

TEST_F(MainWindowTest, ProgressAndEndMessagesOfAnIdCardRun) {
    {
        auto job = CRecogCtrl::GetInstance();
        job->SetIdCardImage(L"C:\\cards\\front side.jpg", false);
        job->SetIdCardImage(L"C:\\cards\\back side.jpg", true);
    }
    window->SelectKind(4);
    window->ShowRecognizingPage();
    EXPECT_EQ(Tab(L"recoGifTab")->GetCurSel(), 1);
    PostMessageW(window->GetHWND(), WM_RECOG_PROGRESS, 0, reinterpret_cast<LPARAM>(new RecogProgress{1, 1, 1}));
    PostMessageW(window->GetHWND(), WM_RECOG_PROGRESS, 0, 0);
    uitest::Pump();
    EXPECT_EQ(Text(L"recoLab"), L"正在识别 (2/2)：back side.jpg");

    struct Case {
        std::vector<int> codes;
        std::vector<std::wstring> messages;
    } cases[] = {{{0, 3}, {L"身份证背面模糊。"}}, {{2, 3}, {L"未发现身份证正面图。"}}, {{0, 0}, {}}};
    for (const Case& c : cases) {
        {
            auto job = CRecogCtrl::GetInstance();
            std::lock_guard<std::recursive_mutex> guard(job->mutex);
            job->codes = c.codes;
            job->texts = {L""};
            job->outputPath.clear();
        }
        MessageBoxes boxes;
        SendMessageW(window->GetHWND(), WM_RECOG_DONE, 0, 4);
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(SubMode(), 2);
        EXPECT_FALSE(Control(L"copyBtn")->IsEnabled()) << "an empty result";
    }
    EXPECT_EQ(History()->GetCount(), 0) << "an empty output path adds nothing";
}

TEST_F(MainWindowTest, ScreenshotRunKeepsItsLabel) {
    window->SelectKind(3);
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->Clear();
        job->files.push_back(L"C:\\temp\\shot.jpg");
    }
    window->ShowRecognizingPage();
    EXPECT_EQ(Tab(L"recoGifTab")->GetCurSel(), 0);
    PostMessageW(window->GetHWND(), WM_RECOG_PROGRESS, 0, reinterpret_cast<LPARAM>(new RecogProgress{0, 1, 1}));
    uitest::Pump();
    EXPECT_EQ(Text(L"recoLab"), L"已截图成功，正在识别...");
}

TEST_F(MainWindowTest, HistoryKeepsTheNewestFifty) {
    const std::wstring work = testenv::WorkDir();
    for (int i = 1; i <= 51; ++i) window->AddHistoryItem(work + L"\\out" + std::to_wstring(i) + L".txt", true);
    window->AddHistoryItem(L"", true);
    ASSERT_EQ(History()->GetCount(), 50);
    EXPECT_EQ(std::wstring(History()->GetItemAt(0)->GetUserData().GetData()), work + L"\\out2.txt");
    std::vector<std::wstring> saved;
    ASSERT_TRUE(ReadHistoryFile(HistoryFilePath(), saved));
    ASSERT_EQ(saved.size(), 50u);
    EXPECT_EQ(saved.front(), work + L"\\out2.txt");
    EXPECT_EQ(saved.back(), work + L"\\out51.txt");
    auto* row = static_cast<CContainerUI*>(History()->GetItemAt(49));
    CControlUI* name = row->FindSubControl(L"fileNameLab");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name->GetText().GetData()), L"out51.txt");
    EXPECT_EQ(std::wstring(name->GetBkImage().GetData()), L"file='Main\\txtIco.png' dest='0,0,17,19'");
    EXPECT_EQ(std::wstring(row->GetToolTip().GetData()), work + L"\\out51.txt");

    // A file of 60 lines: the last 50 show, the file stays until the next change.
    std::vector<std::wstring> sixty;
    for (int i = 1; i <= 60; ++i) sixty.push_back(work + L"\\doc" + std::to_wstring(i) + L".docx");
    ASSERT_TRUE(WriteHistoryFile(HistoryFilePath(), sixty));
    const std::string before = ReadBytes(HistoryFilePath());
    window.reset();
    Open();
    ASSERT_EQ(History()->GetCount(), 50);
    EXPECT_EQ(std::wstring(History()->GetItemAt(0)->GetUserData().GetData()), work + L"\\doc11.docx");
    EXPECT_EQ(ReadBytes(HistoryFilePath()), before);
    window->ShowHistoryPage();
    uitest::Pump();
    Shot(L"main_history_full");
}

TEST_F(MainWindowTest, DeletingHistoryFiles) {
    const std::wstring work = testenv::WorkDir();
    const std::wstring first = work + L"\\del1.txt", second = work + L"\\del2.doc";
    ASSERT_TRUE(uitest::WriteBytes(first, "1"));
    ASSERT_TRUE(uitest::WriteBytes(second, "2"));
    window->AddHistoryItem(first, true);
    window->AddHistoryItem(second, true);
    window->ShowHistoryPage();
    uitest::Pump();

    // The tip asks first; "取消" deletes nothing, and the ticked option turns the tip off.
    SetDeletehistoryItenTip(true);
    int asked = 0;
    {
        uitest::ModalScript script([&](WindowImplBase& tip) {
            ++asked;
            static_cast<COptionUI*>(tip.GetPaintManager().FindControl(L"seleOpt"))->Selected(true);
            tip.Close(1);
        });
        auto* row = static_cast<CContainerUI*>(History()->GetItemAt(0));
        uitest::Click(row->FindSubControl(L"delFileBtn"));
        uitest::Pump(200);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(History()->GetCount(), 2);
    EXPECT_FALSE(GetDeletehistoryItenTip());

    // Without the tip the file goes at once.
    auto* row = static_cast<CContainerUI*>(History()->GetItemAt(0));
    uitest::Click(row->FindSubControl(L"delFileBtn"));
    uitest::Pump(200);
    EXPECT_EQ(History()->GetCount(), 1);
    EXPECT_EQ(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(Control(L"AllDeleteBtn")->IsEnabled());

    SetDeleteAllhistoryTip(false);
    uitest::Click(Control(L"AllDeleteBtn"));
    uitest::Pump(200);
    EXPECT_EQ(History()->GetCount(), 0);
    EXPECT_EQ(GetFileAttributesW(second.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Control(L"AllDeleteBtn")->IsEnabled());
    EXPECT_EQ(ReadBytes(HistoryFilePath()), "");
}

TEST_F(MainWindowTest, CopyToTheClipboard) {
    const struct {
        std::vector<std::wstring> texts;
        std::wstring copied;
        std::string narrowStart;  // what a reader of the narrow form gets, at least
    } cases[] = {
        // Clipboard text ends its lines with CR LF.
        {{L"中文识别\n", L"second"}, L"中文识别\r\nsecond", WideToAnsi(L"中文识别\r\nsecond")},
        {{L"a\n\nb\n"}, L"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        // One character outside code page 936 must not empty the narrow form.
        {{L"面积m\u00b2 表情\U0001F600 Stra\u00dfe \u00bd \u2122"},
         L"面积m\u00b2 表情\U0001F600 Stra\u00dfe \u00bd \u2122",
         WideToAnsi(L"面积m")},
        // A NUL is left out; what follows it is copied.
        {{std::wstring(L"前\0后\n", 4), std::wstring(L"\0第三行", 4)}, L"前后\r\n第三行", WideToAnsi(L"前后\r\n第三行")},
    };
    for (const auto& c : cases) {
        ShowResultOf(c.texts);
        SetCopyToClipbrDTip(true);
        std::wstring tipText;
        {
            uitest::ModalScript script([&](WindowImplBase& tip) {
                tipText = tip.GetPaintManager().FindControl(L"tipLab")->GetText().GetData();
                static_cast<COptionUI*>(tip.GetPaintManager().FindControl(L"seleOpt"))->Selected(true);
                tip.Close(2);
            });
            uitest::Click(Control(L"copyBtn"));
            uitest::Pump(200);
        }
        EXPECT_EQ(tipText, L"已成功复制到剪切板。");
        EXPECT_FALSE(GetCopyToClipbrDTip());
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE narrow = GetClipboardData(CF_TEXT);
        ASSERT_NE(narrow, nullptr);
        const std::string narrowText = static_cast<const char*>(GlobalLock(narrow));
        GlobalUnlock(narrow);
        EXPECT_EQ(narrowText.compare(0, c.narrowStart.size(), c.narrowStart), 0) << narrowText;
        EXPECT_GE(narrowText.size(), c.narrowStart.size());
        HANDLE wide = GetClipboardData(CF_UNICODETEXT);
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), c.copied);
        GlobalUnlock(wide);
        CloseClipboard();
    }
}

// A tip with "不再提示" ticked: every close of the user (the close button, Escape, Alt+F4) is
// an answer and stores the tick; a tip that goes because the program ends stores nothing.
TEST_F(MainWindowTest, ATickedTipIsStoredByEveryCloseOfTheUserButNotByTheProgramsEnd) {
    enum class Way { kCloseButton, kEscape, kAltF4, kProgramEnd };
    const std::wstring kept = testenv::WorkDir() + L"\\kept.txt";
    ASSERT_TRUE(uitest::WriteBytes(kept, "1"));
    const struct {
        const char* name;
        bool (*setSwitch)(bool);
        bool (*getSwitch)();
        std::function<void()> ask;
    } tips[] = {
        {"copy tip", SetCopyToClipbrDTip, GetCopyToClipbrDTip,
         [&] {
             ShowResultOf({L"kept"});
             uitest::Pump();
             uitest::Click(Control(L"copyBtn"));
         }},
        {"delete confirmation", SetDeletehistoryItenTip, GetDeletehistoryItenTip,
         [&] {
             window->AddHistoryItem(kept, true);
             window->ShowHistoryPage();
             uitest::Pump();
             uitest::Click(static_cast<CContainerUI*>(History()->GetItemAt(0))->FindSubControl(L"delFileBtn"));
         }},
    };
    const struct {
        const char* name;
        Way way;
        bool stored;
    } ways[] = {{"close button", Way::kCloseButton, true},
                {"Escape", Way::kEscape, true},
                {"Alt+F4", Way::kAltF4, true},
                {"program end", Way::kProgramEnd, false}};
    for (const auto& tip : tips) {
        for (const auto& way : ways) {
            if (!window || !IsWindow(window->GetHWND())) Open();
            const HWND main = window->GetHWND();
            tip.setSwitch(true);
            int shown = 0;
            {
                uitest::ModalScript script([&](WindowImplBase& dialog) {
                    ++shown;
                    CPaintManagerUI& manager = dialog.GetPaintManager();
                    uitest::Click(manager.FindControl(L"seleOpt"));
                    uitest::Pump(100);
                    switch (way.way) {
                        case Way::kCloseButton:
                            uitest::Click(manager.FindControl(L"closebtn"));
                            break;
                        case Way::kEscape:
                            uitest::PressKey(VK_ESCAPE);
                            break;
                        case Way::kAltF4:
                            uitest::PressKey(VK_F4, VK_MENU);
                            break;
                        case Way::kProgramEnd:
                            // As the installer's start ends the program.
                            PostMessageW(main, WM_CLOSE, 0, 0);
                            break;
                    }
                });
                tip.ask();
                EXPECT_TRUE(PumpUntil([&] { return shown == 1 && (!IsWindow(main) || IsWindowEnabled(main)); }, 5000))
                    << tip.name << ", " << way.name;
                uitest::Pump(200);
            }
            EXPECT_EQ(tip.getSwitch(), !way.stored) << tip.name << ", " << way.name;
            EXPECT_EQ(IsWindow(main) != FALSE, way.way != Way::kProgramEnd) << tip.name << ", " << way.name;
            EXPECT_TRUE(testfiles::FileExists(kept)) << tip.name << ", " << way.name << ": no answer deletes";
            if (!IsWindow(main)) window.reset();
        }
    }
}

TEST_F(MainWindowTest, OpeningMissingPathsSaysSo) {
    const std::wstring missing = testenv::WorkDir() + L"\\no-such.txt";
    struct Case {
        std::wstring path;
        bool folder;
        std::wstring message;
    } cases[] = {
        {L"", false, L"未找到文件。"},
        {L"", true, L"未找到文件夹。"},
        {missing, false, L"打开文件“" + missing + L"”失败。"},
        {missing, true, L"打开文件夹“" + missing + L"”失败。"},
    };
    for (const Case& c : cases) {
        MessageBoxes boxes;
        window->OpenPath(c.path, c.folder);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{c.message});
    }
}

TEST_F(MainWindowTest, CloseQuestion) {
    struct Case {
        UINT answer;
        bool visible, exists;
    } cases[] = {{3, true, true}, {1, false, true}, {2, false, false}};
    // Alt+F4 is the user's close: it asks as the close button does.
    for (bool altF4 : {false, true}) for (const Case& c : cases) {
        if (!IsWindow(window->GetHWND())) Open();
        std::wstring question;
        {
            uitest::ModalScript script([&](WindowImplBase& box) {
                question = box.GetPaintManager().FindControl(L"contentlbl")->GetText().GetData();
                box.Close(c.answer);
            });
            if (altF4) {
                SetForegroundWindow(window->GetHWND());
                uitest::Pump(100);
                uitest::PressKey(VK_F4, VK_MENU);
            } else {
                uitest::Click(Control(L"closebtn"));
            }
            uitest::Pump(200);
        }
        EXPECT_EQ(question, L"是否后台运行KorvellOCR文字识别(Zarvo专版)?") << altF4;
        EXPECT_EQ(IsWindow(window->GetHWND()) != FALSE, c.exists);
        if (c.exists) {
            EXPECT_EQ(IsWindowVisible(window->GetHWND()) != FALSE, c.visible);
        }
        if (c.exists && !c.visible) {
            // A double click on the tray icon brings it back.
            SendMessageW(window->GetHWND(), WM_TRAY_NOTIFY, 107, WM_LBUTTONDBLCLK);
            EXPECT_TRUE(IsWindowVisible(window->GetHWND()));
        }
    }
}

TEST_F(MainWindowTest, EscapeAndEnterAreNoDialogKeysHere) {
    // Escape asks no close question and Enter presses nothing: the main window names no buttons
    // for them.
    uitest::ModalScript script([](WindowImplBase& box) { box.Close(3); });
    SetForegroundWindow(window->GetHWND());
    uitest::Pump(100);
    uitest::PressKey(VK_ESCAPE);
    uitest::PressKey(VK_RETURN);
    uitest::Pump(200);
    EXPECT_EQ(script.Runs(), 0);
    EXPECT_TRUE(IsWindowVisible(window->GetHWND()));
    EXPECT_EQ(SubMode(), 0);
}

TEST_F(MainWindowTest, CloseDuringARunAsksNothing) {
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->subMode = 1;
    }
    MessageBoxes boxes;
    uitest::Click(Control(L"picOpt"));
    uitest::Pump();
    EXPECT_EQ(SubMode(), 1) << "the kind buttons do nothing during a run";
    uitest::Click(Control(L"closebtn"));
    uitest::Pump(200);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(IsWindow(window->GetHWND()));
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->subMode = 0;
    }
}

TEST_F(MainWindowTest, DeletingAnEntryKeepsFilesThatAreStillListedOrNotOurs) {
    SetDeletehistoryItenTip(false);
    SetDeleteAllhistoryTip(false);
    const std::wstring work = testenv::WorkDir();
    // A name reused by a later run (the entries differ in case only), a document in capitals,
    // and a line someone put into the history file by hand.
    const std::wstring reused = work + L"\\reused.txt", capitals = work + L"\\REPORT.DOCX",
                       foreign = work + L"\\settings.ini";
    for (const std::wstring& file : {reused, capitals, foreign}) ASSERT_TRUE(uitest::WriteBytes(file, "x"));
    window->AddHistoryItem(reused, true);
    window->AddHistoryItem(capitals, true);
    window->AddHistoryItem(foreign, true);
    window->AddHistoryItem(work + L"\\REUSED.TXT", true);
    window->ShowHistoryPage();
    uitest::Pump();

    // The old entry of the reused name goes, the newer one's document stays.
    uitest::Click(static_cast<CContainerUI*>(History()->GetItemAt(0))->FindSubControl(L"delFileBtn"));
    uitest::Pump(200);
    ASSERT_EQ(History()->GetCount(), 3);
    EXPECT_TRUE(testfiles::FileExists(reused));

    uitest::Click(Control(L"AllDeleteBtn"));
    uitest::Pump(200);
    EXPECT_EQ(History()->GetCount(), 0);
    EXPECT_FALSE(testfiles::FileExists(reused));
    EXPECT_FALSE(testfiles::FileExists(capitals));
    EXPECT_TRUE(testfiles::FileExists(foreign)) << "not a document of this program";
}

TEST_F(MainWindowTest, AccountLook) {
    auto user = User::GetInstance();
    // A name keeps every character, also those outside code page 936; the button shows one
    // line, where a name of several lines is read whole. A name too wide for the button ends
    // with "..." inside it and is read whole in the tip, above the button's own.
    const wchar_t kLongName[] = L"欧阳诸葛司马上官 慕容端木皇甫";
    const struct {
        const wchar_t* name;
        const wchar_t* shown;
        std::wstring tip;
    } names[] = {
        {L"张三\r\n李四", L"张三 李四", L"查看更多"},
        {L"\n张三\r", L"张三", L"查看更多"},
        {L"欧阳诸葛司马上官\r\n慕容端木皇甫", kLongName, kLongName + std::wstring(L"\r\n查看更多")},
        {L"张三", L"张三", L"查看更多"},
        {L"Stra\u00dfe \u00bd\u2122", L"Stra\u00dfe \u00bd\u2122", L"查看更多"},
        {L"张三\U0001F600", L"张三\U0001F600", L"查看更多"},
    };
    CControlUI* nameButton = Control(L"LognBtn1");
    for (const auto& c : names) {
        user->SetUsername(c.name);
        window->UpdateLoginUi(true);
        EXPECT_EQ(Text(L"LognBtn1"), c.shown);
        EXPECT_EQ(nameButton->GetShownToolTip().Str(), c.tip) << WideToUtf8(c.shown);
        if (c.name == names[0].name) {
            uitest::Pump(100);
            Shot(L"main_user_name_of_two_lines");
        }
        if (std::wstring(c.shown) == kLongName) {
            uitest::Pump(100);
            Shot(L"main_user_name_too_wide");
            const RECT item = nameButton->GetPos();
            const RECT box = {item.left + 32, item.top, item.right, item.bottom};  // right of its icon
            const uitest::TextInk dots(window->GetHWND(), nameButton, L"...");
            const uitest::TextInk name(window->GetHWND(), nameButton, kLongName);
            EXPECT_TRUE(name.Inside(box));
            EXPECT_TRUE(name.EndsWith(dots));
        }
    }
    uitest::Pump(100);
    Shot(L"main_user_name_every_character");
    EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetToolTip().GetData()), L"查看更多");
    EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetToolTip().GetData()), L"查看更多");
    EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetBkImage().GetData()), L"file='Main\\login.png' dest='0,0,26,26'");
    window->UpdateLoginUi(false);
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
    EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetBkImage().GetData()), L"Main\\unHead.png");
    EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetToolTip().GetData()), L"点击登录");
}

TEST_F(MainWindowTest, AnAvatarWhosePathHoldsQuotesIsShown) {
    // A user data folder under a name like O'Brien: the avatar's path holds a single quote.
    const std::wstring folder = testenv::WorkDir() + L"\\O'Brien ='s";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring avatar = folder + L"\\nickphoto.png";
    const unsigned green[4] = {0x00C000, 0x00C000, 0x00C000, 0x00C000};
    ASSERT_TRUE(testpictures::MakeQuarterPicture(avatar, testpictures::PictureKind::Png, 26, 26, green));
    User::GetInstance()->SetNickPath(avatar);
    window->UpdateLoginUi(true);
    RedrawWindow(window->GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(100);
    Shot(L"main_avatar_quoted_path");
    HDC dc = GetDC(window->GetHWND());
    int shown = 0;
    for (const wchar_t* name : {L"loginBtn", L"LognBtn1"}) {
        CControlUI* button = Control(name);
        if (!button->IsVisible()) continue;
        ++shown;
        const RECT pos = button->GetPos();
        const COLORREF pixel = GetPixel(dc, pos.left + 13, pos.top + 13);
        EXPECT_TRUE(GetGValue(pixel) > 150 && GetRValue(pixel) < 80 && GetBValue(pixel) < 80)
            << name << ": " << std::hex << pixel;
    }
    ReleaseDC(window->GetHWND(), dc);
    EXPECT_GT(shown, 0);
}

// The stand-in's user "U1" (张三), logged in.
void LogInTheStandinUser() {
    Json::Value info;
    info["uid"] = "U1";
    info["username"] = "张三";
    info["open_key"] = "OK1";
    info["phone"] = "13800000000";
    User::GetInstance()->SetUserInfo(info);
}

TEST_F(MainWindowTest, AvatarAfterTheUserInformation) {
    // A logged-in user: the information answer brings the photo, which becomes the round avatar.
    auto user = User::GetInstance();
    LogInTheStandinUser();
    ASSERT_FALSE(user->IsNotLogged());
    // The photo: a picture of printed lines, wider than high.
    const std::string photo = ReadBytes(runtest::Picture(L"photo.png"));
    Json::Value served;
    served["base64"] = Base64Encode(reinterpret_cast<const unsigned char*>(photo.data()), photo.size());
    served["content_type"] = "image/png";
    ASSERT_TRUE(standin::PutFile("photo.png", served));
    HttpAction::GetInstance().RequestUserInfo(window->GetHWND(), "U1", true);
    const std::wstring avatar = user->GetFolder() + L"\\nickphoto.png";
    ASSERT_TRUE(PumpUntil([&] { return std::wstring(Control(L"loginBtn")->GetBkImage().GetData()) == avatar; }, 10000));
    EXPECT_NE(GetFileAttributesW(avatar.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Text(L"LognBtn1"), L"张三");
    EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetBkImage().GetData()),
              L"file='" + avatar + L"' dest='0,0,26,26'");
    Shot(L"main_logged_in");

    // The account was used elsewhere: logged out with the message.
    Json::Value other;
    other["json"]["success"] = true;
    other["json"]["open_key"] = "ELSEWHERE";
    ASSERT_TRUE(standin::Script("web", "WeChat.GetLoginStatus", other));
    MessageBoxes boxes;
    HttpAction::GetInstance().RequestLoginStatus(window->GetHWND(), "U1");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 10000));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"账户在其它设备登录，请重新登录！"});
    EXPECT_TRUE(user->IsNotLogged());
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
}

// A user whose temporary folder holds letters that code page 936 has not gets the avatar too.
TEST_F(MainWindowTest, TheAvatarArrivesWhateverTheTemporaryFolderIsCalled) {
    auto user = User::GetInstance();
    LogInTheStandinUser();
    ASSERT_FALSE(user->IsNotLogged());
    const std::wstring avatar = user->GetFolder() + L"\\nickphoto.png";
    DeleteFileW(avatar.c_str());
    window->UpdateLoginUi(false);
    const testenv::ForeignTempFolder temp;
    HttpAction::GetInstance().RequestUserInfo(window->GetHWND(), "U1", true);
    EXPECT_TRUE(PumpUntil([&] { return std::wstring(Control(L"loginBtn")->GetBkImage().GetData()) == avatar; }, 10000));
    EXPECT_NE(GetFileAttributesW(avatar.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The roads that store user information: a login by SMS code or by QR code through the login
// dialog, and the request at the start of a user who is logged in already.
enum class InfoRoad { kSmsLogin, kQrLogin, kStart };

// The photos a user information may name, served by the web stand-in under "/files/".
struct PhotoCase {
    const char* what;
    std::string file;  // "" for an empty address
    bool arrives;
};

// The user information answer of the stand-in's user U1 with that name and photo.
Json::Value UserInfoAnswer(const char* uid, const char* name, const std::string& photoFile) {
    Json::Value answer;
    answer["json"]["success"] = true;
    Json::Value& result = answer["json"]["result"];
    result["uid"] = uid;
    result["username"] = name;
    result["open_key"] = std::string("OK-") + uid;
    result["phone"] = "13800000000";
    result["photo"] = photoFile.empty() ? "" : "http://" + standin::WebHost() + "/files/" + photoFile;
    return answer;
}

// The stand-in's files: a photo that comes kPhotoDelayMs after it was asked for, and one that
// is no picture.
constexpr int kPhotoDelayMs = 3000;
void ServeTestPhotos() {
    const std::string photo = ReadBytes(runtest::Picture(L"photo.png"));
    Json::Value slow;
    slow["base64"] = Base64Encode(reinterpret_cast<const unsigned char*>(photo.data()), photo.size());
    slow["content_type"] = "image/png";
    slow["delay"] = kPhotoDelayMs / 1000.0;
    ASSERT_TRUE(standin::PutFile("slow.png", slow));
    Json::Value page;
    page["body"] = "<html><body>no picture</body></html>";
    page["content_type"] = "text/html";
    ASSERT_TRUE(standin::PutFile("page.png", page));
}

// Whether the request for that file has reached the stand-in.
bool Asked(const std::string& file) { return standin::Requests("web", "/files/" + file) > 0; }

class AccountRoadTest : public MainWindowTest {
protected:
    // Logs in through the dialog that the login button opens; returns once it has closed.
    void LogInThroughTheDialog(bool byQrCode) {
        if (byQrCode) {
            Json::Value scanned;
            scanned["json"] = standin::ParseJson(R"({"success": true, "result": {"status": "success", "user_id": "U1"}})");
            ASSERT_TRUE(standin::Script("web", "WeChat.Polling", scanned));
        }
        int shown = 0;
        uitest::ModalScript script([&](WindowImplBase& dialog) {
            ++shown;
            CPaintManagerUI& manager = dialog.GetPaintManager();
            if (byQrCode) {
                // The code is polled once a second while the QR way shows.
                uitest::Click(manager.FindControl(L"QRCodeOpt"));
                return;
            }
            manager.FindControl(L"phoneREdit")->SetText(L"13912345678");
            manager.FindControl(L"verifyREdit")->SetText(L"2468");
            uitest::Click(manager.FindControl(L"msgLoginBtn"));
        });
        uitest::Click(Control(L"loginBtn"));
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && IsWindowEnabled(window->GetHWND()); }, 15000));
    }

    // The top bar shows the name with the default picture.
    void ExpectNameWithTheDefaultPicture(const wchar_t* name, const std::string& trace) {
        EXPECT_EQ(Text(L"LognBtn1"), name) << trace;
        EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetToolTip().GetData()), L"查看更多") << trace;
        EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetBkImage().GetData()), L"Main\\unHead.png") << trace;
        EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetBkImage().GetData()), L"file='Main\\login.png' dest='0,0,26,26'")
            << trace;
    }
};

// On every road that stores user information the name shows as soon as it is stored, with the
// default picture; a photo shows when it comes, and an information without a usable one (an
// empty address, a file that is not there, one that is no picture) keeps the default picture.
TEST_F(AccountRoadTest, TheNameShowsAsSoonAsTheUserInformationIsStored) {
    ServeTestPhotos();
    const struct {
        const char* what;
        InfoRoad road;
    } roads[] = {{"SMS login", InfoRoad::kSmsLogin}, {"QR login", InfoRoad::kQrLogin}, {"start", InfoRoad::kStart}};
    const PhotoCase photos[] = {{"no address", "", false},
                                {"a file that is not there", "absent.png", false},
                                {"no picture", "page.png", false},
                                {"a photo that comes later", "slow.png", true}};
    auto user = User::GetInstance();
    const std::wstring avatar = user->GetFolder() + L"\\nickphoto.png";
    for (const auto& road : roads) {
        for (const PhotoCase& photo : photos) {
            const std::string trace = std::string(road.what) + ", " + photo.what;
            ASSERT_TRUE(standin::Script("web", "WeChat.GetUserInfo", UserInfoAnswer("U1", "张三", photo.file)));
            if (road.road == InfoRoad::kStart) {
                // Logged in with the name of an earlier start.
                Json::Value stored;
                stored["uid"] = "U1";
                stored["username"] = "旧名字";
                stored["open_key"] = "OK-U1";
                stored["phone"] = "13800000000";
                user->SetUserInfo(stored);
                window.reset();
                Open();
            } else {
                user->Logout();
                window->UpdateLoginUi(false);
                LogInThroughTheDialog(road.road == InfoRoad::kQrLogin);
            }
            ASSERT_TRUE(PumpUntil([&] { return Text(L"LognBtn1") == L"张三"; }, 10000)) << trace;
            ExpectNameWithTheDefaultPicture(L"张三", trace);
            if (photo.arrives) {
                EXPECT_TRUE(PumpUntil([&] {
                    return std::wstring(Control(L"loginBtn")->GetBkImage().GetData()) == avatar;
                }, kPhotoDelayMs + 10000)) << trace;
                EXPECT_EQ(std::wstring(Control(L"LognBtn1")->GetBkImage().GetData()),
                          L"file='" + avatar + L"' dest='0,0,26,26'") << trace;
            } else {
                if (!photo.file.empty()) {
                    EXPECT_TRUE(PumpUntil([&] { return Asked(photo.file); }, 10000)) << trace;
                }
                uitest::Pump(500);
                ExpectNameWithTheDefaultPicture(L"张三", trace);
                if (photo.file.empty()) {
                    const std::wstring shot = road.road == InfoRoad::kSmsLogin ? L"main_sms_login_without_photo"
                                              : road.road == InfoRoad::kQrLogin ? L"main_qr_login_without_photo"
                                                                                : L"main_start_without_photo";
                    Shot(shot.c_str());
                }
            }
            EXPECT_FALSE(user->IsNotLogged()) << trace;
            ASSERT_TRUE(standin::Reset());
            ServeTestPhotos();
        }
    }
}

// A logout puts "登录/注册" back for good: the photo of the user who left, coming later, shows
// neither for nobody nor for the next user.
TEST_F(AccountRoadTest, APhotoThatComesAfterTheLogoutIsNotShown) {
    ServeTestPhotos();
    auto user = User::GetInstance();
    user->Logout();
    window->UpdateLoginUi(false);
    ASSERT_TRUE(standin::Script("web", "WeChat.GetUserInfo", UserInfoAnswer("U1", "张三", "slow.png")));
    LogInThroughTheDialog(false);
    ASSERT_TRUE(PumpUntil([&] { return Text(L"LognBtn1") == L"张三"; }, 10000));
    ASSERT_TRUE(PumpUntil([] { return Asked("slow.png"); }, 10000));
    const ULONGLONG photoAsked = GetTickCount64();
    RECT main, button;
    ChooseFromMenu(L"LognBtn1", kUserMenuLogout, main, button);
    ASSERT_TRUE(user->IsNotLogged());
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
    // The next user, whose information names no photo, logs in before the first one's arrives.
    ASSERT_TRUE(standin::Script("web", "WeChat.GetUserInfo", UserInfoAnswer("U2", "李四", "")));
    LogInThroughTheDialog(false);
    ASSERT_TRUE(PumpUntil([&] { return Text(L"LognBtn1") == L"李四"; }, 10000));
    ASSERT_LT(GetTickCount64() - photoAsked, static_cast<ULONGLONG>(kPhotoDelayMs)) << "too late to tell";
    uitest::Pump(kPhotoDelayMs + 1000);
    ExpectNameWithTheDefaultPicture(L"李四", "the next user");
    EXPECT_TRUE(user->GetNickPath().empty());
    Shot(L"main_next_user_without_the_earlier_photo");

    // Logged out while the photo is on its way: "登录/注册" stays.
    ASSERT_TRUE(standin::Reset());
    ServeTestPhotos();
    ASSERT_TRUE(standin::Script("web", "WeChat.GetUserInfo", UserInfoAnswer("U1", "张三", "slow.png")));
    ChooseFromMenu(L"LognBtn1", kUserMenuLogout, main, button);
    LogInThroughTheDialog(false);
    ASSERT_TRUE(PumpUntil([&] { return Text(L"LognBtn1") == L"张三"; }, 10000));
    ChooseFromMenu(L"LognBtn1", kUserMenuLogout, main, button);
    ASSERT_TRUE(PumpUntil([] { return Asked("slow.png"); }, 10000));
    uitest::Pump(kPhotoDelayMs + 1000);
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
    EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetBkImage().GetData()), L"Main\\unHead.png");
    EXPECT_EQ(std::wstring(Control(L"loginBtn")->GetToolTip().GetData()), L"点击登录");
    Shot(L"main_logged_out_before_the_photo_came");
}

TEST_F(MainWindowTest, AccountButtonsOpenTheLoginOrTheUserMenu) {
    auto user = User::GetInstance();
    user->Logout();
    // Logged out: the login dialog; closing it changes nothing.
    std::wstring opened;
    {
        uitest::ModalScript script([&](WindowImplBase& dialog) {
            wchar_t title[64] = {};
            GetWindowTextW(dialog.GetHWND(), title, 64);
            opened = title;
            dialog.Close();
        });
        uitest::Click(Control(L"loginBtn"));
        uitest::Pump(300);
    }
    EXPECT_EQ(opened, L"登录");
    EXPECT_TRUE(user->IsNotLogged());

    // Logged in: the user menu under the button; its log-out item logs out.
    Json::Value info;
    info["uid"] = "U7";
    info["open_key"] = "KEY7";
    info["phone"] = "13800000007";
    user->SetUserInfo(info);
    window->UpdateLoginUi(true);
    RECT main, button;
    const RECT menuRect = ChooseFromMenu(L"LognBtn1", 5, main, button);
    EXPECT_EQ(menuRect.left, main.left + button.left);
    EXPECT_EQ(menuRect.top, main.top + button.bottom + 1);
    EXPECT_TRUE(user->IsNotLogged());
    EXPECT_EQ(Text(L"LognBtn1"), L"登录/注册");
    ASSERT_TRUE(PumpUntil([] {
        for (const Json::Value& entry : standin::Log("web")) {
            const std::string query = entry["query"].asString();
            if (query.find("type=Logout") != std::string::npos) {
                return query.find("user_id=U7") != std::string::npos && query.find("open_key=KEY7") != std::string::npos;
            }
        }
        return false;
    }, 10000)) << "the logout request carries the id and key read before the store was emptied";
}

// A main window at the bottom of the screen: both buttons' menus flip above the button and leave
// it free, so the pointer still rests on the button and not on an item.
TEST_F(MainWindowTest, AUserMenuFlippedAboveItsButtonEndsAboveIt) {
    Json::Value info;
    info["uid"] = "U7";
    info["open_key"] = "KEY7";
    info["phone"] = "13800000007";
    User::GetInstance()->SetUserInfo(info);
    window->UpdateLoginUi(true);
    RECT main;
    GetWindowRect(window->GetHWND(), &main);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window->GetHWND(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    // The account buttons sit in the title row: the window's top goes a little above the bottom edge.
    SetWindowPos(window->GetHWND(), nullptr, work.left + 40, work.bottom - 60, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    uitest::Pump(100);
    for (const wchar_t* name : {L"LognBtn1", L"menuBtn"}) {
        RECT menuRect = {}, screen = {};
        {
            uitest::ModalScript script([&](WindowImplBase& menu) {
                GetWindowRect(menu.GetHWND(), &menuRect);
                if (std::wstring(name) == L"LognBtn1") uitest::SaveScreenshot(GetDesktopWindow(), L"main_user_menu_flipped");
                menu.Close(CPopupMenuWnd::kNoChoice);
            });
            uitest::Click(Control(name));
            uitest::Pump(300);
        }
        GetWindowRect(window->GetHWND(), &main);
        const RECT& button = Control(name)->GetPos();
        screen = {main.left + button.left, main.top + button.top, main.left + button.right, main.top + button.bottom};
        ASSERT_GT(screen.bottom + 1 + (menuRect.bottom - menuRect.top), work.bottom) << "no room below";
        EXPECT_EQ(menuRect.bottom, screen.top) << "flipped above, the menu ends at the button's top edge";
        const POINT pointer = {(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
        EXPECT_FALSE(PtInRect(&menuRect, pointer)) << "the pointer stays on the button";
    }
}

TEST_F(MainWindowTest, UpdateCheckAskedByTheUser) {
    // The window's own quiet check first, so that its answer is not taken for the one asked for.
    WaitForTheOpeningCheck();
    Json::Value none;
    none["json"]["success"] = false;
    ASSERT_TRUE(standin::Script("web", "System.Upgrade", none));
    MessageBoxes boxes;
    HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 10000));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"您的软件当前已经是最新版。"});

    // A new version: the question shows the service's text; "取消" leaves it.
    std::wstring title;
    {
        uitest::ModalScript script([&](WindowImplBase& box) {
            title = box.GetPaintManager().FindControl(L"titleLab")->GetText().GetData();
            boxes.texts.push_back(box.GetPaintManager().FindControl(L"contentlbl")->GetText().GetData());
            box.Close(2);
        });
        HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), 1);
        ASSERT_TRUE(PumpUntil([&] { return boxes.texts.size() == 2; }, 10000));
    }
    EXPECT_EQ(title, L"发现新版本");
    EXPECT_EQ(boxes.texts.back(), L"发现新版本");
}

// A CR alone or a CR LF in the service's message ends a line, as a line feed does.
TEST_F(MainWindowTest, TheUpdateMessageEndsALineAtEveryLineEnd) {
    WaitForTheOpeningCheck();
    Json::Value update;
    update["json"]["success"] = true;
    update["json"]["url"] = "http://localhost/setup.exe";
    update["json"]["msg"] = "第一行\r第二行\n第三行\r\n第四行";
    ASSERT_TRUE(standin::Script("web", "System.Upgrade", update));
    std::wstring shown;
    bool shot = false;
    uitest::ModalScript script([&](WindowImplBase& box) {
        shown = box.GetPaintManager().FindControl(L"contentlbl")->GetText().Str();
        shot = uitest::SaveScreenshot(box.GetHWND(), L"update_message_lines");
        box.Close(2);
    });
    HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), 1);
    ASSERT_TRUE(PumpUntil([&] { return script.Runs() > 0; }, 10000));
    EXPECT_EQ(shown, L"第一行\n第二行\n第三行\n第四行");
    EXPECT_TRUE(shot);
}

TEST_F(MainWindowTest, AFailedUpdateCheckIsToldOnlyWhenTheUserAskedForIt) {
    Json::Value serverError;
    serverError["status"] = 500;
    serverError["body"] = "<html>500</html>";
    Json::Value noAddress;
    noAddress["json"]["success"] = true;
    noAddress["json"]["msg"] = "发现新版本";
    Json::Value notAnObject;
    notAnObject["json"] = Json::Value(Json::arrayValue);
    Json::Value unavailable;
    unavailable["status"] = 503;
    unavailable["json"]["success"] = false;
    unavailable["json"]["error_msg"] = "service unavailable";
    struct Case {
        const char* name;
        Json::Value answer;
        const wchar_t* told;
    } cases[] = {
        {"unreachable", standin::FailedTransfer("reset"), L"本地网络错误"},
        {"error page", serverError, L"服务器异常"},
        {"new version without an address", noAddress, L"服务器异常"},
        {"not an object", notAnObject, L"服务器异常"},
        {"HTTP 503 with a JSON error body", unavailable, L"服务器异常"},
    };
    WaitForTheOpeningCheck();
    for (const Case& c : cases) {
        for (LPARAM silent : {0, 1}) {
            ASSERT_TRUE(standin::Reset());
            ASSERT_TRUE(standin::Script("web", "System.Upgrade", c.answer));
            MessageBoxes boxes;
            HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), silent);
            if (silent == 0) {
                ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 15000)) << c.name;
                EXPECT_EQ(boxes.texts, std::vector<std::wstring>{c.told}) << c.name;
            } else {
                // The answer arrives and is kept quiet.
                ASSERT_TRUE(PumpUntil([] { return UpgradeChecks() > 0; }, 15000)) << c.name;
                uitest::Pump(1500);
                EXPECT_TRUE(boxes.texts.empty()) << c.name;
            }
        }
    }
    // A box of the failure, as the user sees it.
    ASSERT_TRUE(standin::Reset());
    ASSERT_TRUE(standin::Script("web", "System.Upgrade", standin::FailedTransfer("reset")));
    bool shot = false;
    uitest::ModalScript script([&](WindowImplBase& box) {
        shot = uitest::SaveScreenshot(box.GetHWND(), L"update_check_failed");
        box.Close(kMessageBoxLeft);
    });
    HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), 0);
    EXPECT_TRUE(PumpUntil([&] { return script.Runs() > 0; }, 15000));
    EXPECT_TRUE(shot);
}

TEST_F(MainWindowTest, ExitFromTheTrayWhileAQuestionIsOpenStartsNothing) {
    const std::wstring kept = testenv::WorkDir() + L"\\kept.txt";
    ASSERT_TRUE(uitest::WriteBytes(kept, "1"));
    struct Case {
        const char* name;
        std::function<void()> ask;
        bool (*tipSwitch)();  // the switch of a tip with "不再提示": untouched by the exit
    } cases[] = {
        // The default answer of the stand-in offers a new version.
        {"update question", [&] { HttpAction::GetInstance().CheckUpgrade(window->GetHWND(), 1); }, nullptr},
        {"delete confirmation",
         [&] {
             window->AddHistoryItem(kept, true);
             window->ShowHistoryPage();
             SetDeletehistoryItenTip(true);
             uitest::Pump();
             auto* row = static_cast<CContainerUI*>(History()->GetItemAt(0));
             uitest::Click(row->FindSubControl(L"delFileBtn"));
         },
         GetDeletehistoryItenTip},
        {"copy tip",
         [&] {
             ShowResultOf({L"kept"});
             SetCopyToClipbrDTip(true);
             uitest::Click(Control(L"copyBtn"));
         },
         GetCopyToClipbrDTip},
        {"close question", [&] { uitest::Click(Control(L"closebtn")); }, nullptr},
    };
    for (const Case& c : cases) {
        if (!window) {
            ASSERT_TRUE(standin::Reset());
            Open();
        }
        WaitForTheOpeningCheck();
        const HWND main = window->GetHWND();
        std::vector<std::wstring> opened;
        uitest::ModalScript script([&](WindowImplBase& shown) {
            CPaintManagerUI& manager = shown.GetPaintManager();
            CControlUI* exitItem = manager.FindControl(L"btn4");
            if (exitItem && exitItem->GetText() == L"退出程序") {
                opened.push_back(L"tray menu");
                shown.Close(kTrayMenuExit);
            } else if (IsWindow(main) && (manager.FindControl(L"contentlbl") || manager.FindControl(L"tipLab"))) {
                opened.push_back(L"question");
                // A ticked "不再提示" is no choice while the tip waits.
                if (auto* noMore = static_cast<COptionUI*>(manager.FindControl(L"seleOpt"))) noMore->Selected(true);
                // The user goes to the tray while the question waits.
                PostMessageW(main, WM_TRAY_NOTIFY, 107, WM_RBUTTONUP);
            } else {
                // Anything that opens after the exit.
                CControlUI* text = manager.FindControl(L"contentlbl");
                wchar_t title[64] = {};
                GetWindowTextW(shown.GetHWND(), title, 64);
                opened.push_back(text ? text->GetText().GetData() : title);
                shown.Close();
            }
        });
        c.ask();
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(main); }, 15000)) << c.name;
        uitest::Pump(1500);
        EXPECT_EQ(opened, (std::vector<std::wstring>{L"question", L"tray menu"})) << c.name;
        EXPECT_EQ(standin::Requests("web", "/files/setup.exe"), 0u) << c.name << ": nothing is downloaded";
        EXPECT_EQ(FindWindowW(nullptr, L"更新软件"), nullptr) << c.name;
        EXPECT_NE(GetFileAttributesW(kept.c_str()), INVALID_FILE_ATTRIBUTES) << c.name << ": nothing is deleted";
        if (c.tipSwitch) {
            EXPECT_TRUE(c.tipSwitch()) << c.name << ": nothing is stored";
        }
        window.reset();
    }
}

}  // namespace

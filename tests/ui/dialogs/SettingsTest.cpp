// The settings dialog: what it shows of the job's settings, what "确定" stores, and that
// nothing else stores anything.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "ConfigFile.h"
#include "RecogCtrl.h"
#include "SetAttrWnd.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UiTestKit.h"
#include "UniqueHandle.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

bool Selected(CPaintManagerUI& manager, const wchar_t* name) {
    // GetInterface gives null for a control that is not an option, and that counts as not
    // selected.
    auto* option = static_cast<COptionUI*>(manager.FindControl(name)->GetInterface(L"Option"));
    return option && option->IsSelected();
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        customFolder = testenv::WorkDir() + L"\\自定义输出";
        pickedFolder = testenv::WorkDir() + L"\\选择的文件夹";
    }

    void SetJob(bool useDefault, const std::wstring& folder, int outType) {
        // job is the shared CRecogCtrl instance, and its fields are written under its recursive
        // mutex.
        std::lock_guard<std::recursive_mutex> hold(job->mutex);
        job->isDefaultSaveDir = useDefault;
        job->saveDir = folder;
        job->outType = outType;
    }

    // Opens the dialog, runs the clicks, and returns ShowModal's code.
    UINT Run(const std::vector<const wchar_t*>& clicks) {
        // The picker callback counts its calls, records the owner it was given and returns
        // pickerAnswer. An empty answer acts as a cancelled picker: the cancel test expects the
        // label to stay unchanged.
        CSetAttrWnd dialog([this](HWND owner) {
            ++picks;
            pickerOwner = owner;
            return pickerAnswer;
        });
        EXPECT_NE(dialog.Create(nullptr, kSettingsWindow.title, kSettingsWindow.style, kSettingsWindow.exStyle),
                  nullptr);
        // Kept so the test can check that the picker was owned by the settings window.
        dialogWindow = dialog.GetHWND();
        uitest::ModalScript script([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            for (const wchar_t* name : clicks) {
                // The second "closebtn" is the "取消" button of the bottom row.
                CControlUI* control = name == std::wstring(L"cancel") ? CancelButton(manager) : manager.FindControl(name);
                uitest::Click(control);
                // A short pump after each click lets its handler run before the next click.
                uitest::Pump(60);
            }
            // Read at the end of the script, this gives the path the label shows after the last
            // click.
            label = manager.FindControl(L"savePathLab")->GetText().Str();
        });
        // Returns CSetAttrWnd::kStored when "Okbtn" stored the settings; other endings give other
        // codes.
        return dialog.ShowModal();
    }

    static CControlUI* CancelButton(CPaintManagerUI& manager) {
        CControlUI* found = nullptr;
        // The last control named "closebtn" in the tree is the bottom row's.
        std::function<void(CControlUI*)> walk = [&](CControlUI* control) {
            // Both the name and the "取消" text must match. The walk keeps going after a match, so
            // the last match in depth-first order wins.
            if (control->GetName() == L"closebtn" && control->GetText() == L"取消") found = control;
            if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container")))
                for (int i = 0; i < container->GetCount(); ++i) walk(container->GetItemAt(i));
        };
        walk(manager.GetRoot());
        return found;
    }

    // The dialog reads and stores into this same singleton, so tests set it through SetJob and
    // check it afterwards.
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    std::wstring customFolder, pickedFolder, pickerAnswer, label;
    int picks = 0;
    HWND pickerOwner = nullptr, dialogWindow = nullptr;
};

TEST_F(Settings, ShowsTheJobsFolderChoiceAndOutputType) {
    struct Case {
        bool useDefault;
        int outType;
        // outType 7 matches none of the three options, so every type option must be unselected.
        const wchar_t* selectedType;  // null: none
        const wchar_t* screenshot = nullptr;
    } cases[] = {{true, 0, L"TXTOpt"},
                 {false, 1, L"DOCOpt"},
                 {true, 2, L"DOCXOpt"},
                 {false, 7, nullptr, L"SetAttrWnd_custom"},
                 {true, 1, L"DOCOpt", L"SetAttrWnd_default"}};
    for (const Case& c : cases) {
        // The default folder shows in its own case.
        const std::wstring folder = c.screenshot && c.useDefault ? job->defaultSaveDir : customFolder;
        SetJob(c.useDefault, folder, c.outType);
        // No picker is given and ShowModal is not called; the controls are read right after
        // Create.
        CSetAttrWnd dialog;
        ASSERT_NE(dialog.Create(nullptr, kSettingsWindow.title, kSettingsWindow.style, kSettingsWindow.exStyle),
                  nullptr);
        CPaintManagerUI& manager = dialog.GetPaintManager();
        EXPECT_EQ(Selected(manager, L"normalPathOpt"), c.useDefault) << c.outType;
        EXPECT_EQ(Selected(manager, L"userPathOpt"), !c.useDefault) << c.outType;
        EXPECT_EQ(manager.FindControl(L"savePathLab")->GetText(), folder.c_str());
        // The tooltip carries the same full path as the label.
        EXPECT_EQ(manager.FindControl(L"savePathLab")->GetToolTip(), folder.c_str());
        for (const wchar_t* type : {L"TXTOpt", L"DOCOpt", L"DOCXOpt"}) {
            const bool expected = c.selectedType && std::wstring(type) == c.selectedType;
            EXPECT_EQ(Selected(manager, type), expected) << c.outType;
        }
        if (c.screenshot) {
            EXPECT_TRUE(uitest::SaveScreenshot(dialog.GetHWND(), c.screenshot));
        }
    }
}

TEST_F(Settings, ConfirmingStoresTheChosenFolderAndType) {
    // The job starts on the default folder with type 1 (DOC).
    SetJob(true, job->defaultSaveDir, 1);
    pickerAnswer = pickedFolder;
    // The custom option comes first, then the picker runs once, DOCX is chosen and "Okbtn" stores.
    EXPECT_EQ(Run({L"userPathOpt", L"pathSeleBtn", L"DOCXOpt", L"Okbtn"}), CSetAttrWnd::kStored);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(pickerOwner, dialogWindow);
    EXPECT_FALSE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, pickedFolder);
    // DOCX stores 2. The later runs show that TXT stores 0 and DOC stores 1.
    EXPECT_EQ(job->outType, 2);
    // config.ini gets SavePath, IsNormalSavePath 0 and outType 2; -1 is returned for a missing
    // key.
    EXPECT_EQ(ReadConfigString(L"SavePath"), pickedFolder);
    EXPECT_EQ(ReadConfigInt(L"IsNormalSavePath", -1), 0);
    EXPECT_EQ(ReadConfigInt(L"outType", -1), 2);
    EXPECT_NE(GetFileAttributesW(pickedFolder.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder is made";

    // Each Run opens a new dialog over the job as the last confirm left it.
    EXPECT_EQ(Run({L"TXTOpt", L"Okbtn"}), CSetAttrWnd::kStored);
    EXPECT_EQ(job->outType, 0);
    EXPECT_EQ(Run({L"DOCOpt", L"Okbtn"}), CSetAttrWnd::kStored);
    EXPECT_EQ(job->outType, 1);
}

TEST_F(Settings, TheDefaultFolderWinsOverTheShownPath) {
    // A custom folder chosen before, then "默认路径" confirmed: the label's path is ignored.
    SetJob(false, customFolder, 1);
    // Choosing the default option replaces the custom saveDir with defaultSaveDir.
    EXPECT_EQ(Run({L"normalPathOpt", L"Okbtn"}), CSetAttrWnd::kStored);
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);

    // A folder picked while "默认路径" stays selected shows, but the default is kept.
    pickerAnswer = pickedFolder;
    // Without clicking "userPathOpt", the picker still runs and its folder shows in the label, but
    // confirm keeps the default folder.
    EXPECT_EQ(Run({L"pathSeleBtn", L"Okbtn"}), CSetAttrWnd::kStored);
    EXPECT_EQ(label, pickedFolder);
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);
    EXPECT_EQ(ReadConfigInt(L"IsNormalSavePath", -1), 1);
}

TEST_F(Settings, CancelAndCloseStoreNothing_ACancelledPickerChangesNothing) {
    SetJob(false, customFolder, 2);
    // This makes sure config.ini exists and is not empty before its bytes are taken as the
    // baseline.
    WriteConfigString(L"outType", L"2");
    const std::string before = testfiles::ReadBytes(ConfigIniPath());
    ASSERT_FALSE(before.empty());
    // An empty answer leaves the path as it was.
    pickerAnswer = L"";
    // "cancel" is resolved by CancelButton, and every choice made before it is dropped.
    Run({L"normalPathOpt", L"TXTOpt", L"pathSeleBtn", L"cancel"});
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(label, customFolder) << "a cancelled picker leaves the path";
    // This ends the dialog through the control FindControl returns for "closebtn".
    Run({L"normalPathOpt", L"TXTOpt", L"closebtn"});
    // Identical bytes show that neither ending wrote config.ini.
    EXPECT_EQ(testfiles::ReadBytes(ConfigIniPath()), before);
    EXPECT_FALSE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, customFolder);
    EXPECT_EQ(job->outType, 2);
}

// Opens the dialog; the script chooses a custom folder (the picker gives picked), the DOCX type
// and confirms, then cancels the dialog if it is still open. What the message boxes said, with
// ShowModal's code; the message box is saved as the screenshot.
struct Confirmed {
    // The code ShowModal returned for the settings dialog.
    UINT code = 0;
    // The content text of each message box, in the order the boxes appeared.
    std::vector<std::wstring> boxes;
};

Confirmed ConfirmCustomFolder(const std::wstring& picked, const wchar_t* screenshot) {
    Confirmed result;
    // The picker always answers with picked.
    CSetAttrWnd dialog([&](HWND) { return picked; });
    EXPECT_NE(dialog.Create(nullptr, kSettingsWindow.title, kSettingsWindow.style, kSettingsWindow.exStyle), nullptr);
    const HWND settings = dialog.GetHWND();
    uitest::ModalScript script([&](WindowImplBase& window) {
        CPaintManagerUI& manager = window.GetPaintManager();
        // The script runs for every modal loop, the message box raised on confirm included. A
        // window with "contentlbl" is taken as that box and closed with 1.
        if (CControlUI* content = manager.FindControl(L"contentlbl")) {
            result.boxes.push_back(content->GetText().GetData());
            EXPECT_TRUE(uitest::SaveScreenshot(window.GetHWND(), screenshot));
            window.Close(1);
            return;
        }
        for (const wchar_t* name : {L"userPathOpt", L"pathSeleBtn", L"DOCXOpt", L"Okbtn"}) {
            uitest::Click(manager.FindControl(name));
            uitest::Pump(60);
        }
        // When confirm failed, the settings dialog is still open. It is cancelled here so that
        // ShowModal returns; when confirm stored, the dialog is already gone.
        if (IsWindow(settings)) window.Close(IDCANCEL);
    });
    result.code = dialog.ShowModal();
    return result;
}

// A folder that cannot be made is told and changes nothing; the dialog stays for another choice.
TEST_F(Settings, AFolderThatCannotBeMadeIsTold) {
    SetJob(true, job->defaultSaveDir, 1);
    // A file named "taken" makes any folder under it impossible to create.
    const std::wstring taken = testenv::WorkDir() + L"\\taken";
    ASSERT_TRUE(testfiles::WriteBytes(taken, ""));
    const std::string before = testfiles::ReadBytes(ConfigIniPath());
    const std::wstring below = taken + L"\\below";
    const Confirmed confirmed = ConfirmCustomFolder(below, L"SetAttrWnd_folder_not_made");
    // The code is the IDCANCEL from the script, because the failed confirm left the dialog open.
    EXPECT_NE(confirmed.code, CSetAttrWnd::kStored);
    EXPECT_EQ(confirmed.boxes, std::vector<std::wstring>{L"创建文件夹“" + below + L"”失败，请选择其他保存目录。"});
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);
    EXPECT_EQ(job->outType, 1);
    EXPECT_EQ(testfiles::ReadBytes(ConfigIniPath()), before);
}

// A config.ini that cannot be written (another program holds it) is told; the choice holds for
// this run.
TEST_F(Settings, SettingsThatCannotBeStoredAreTold) {
    SetJob(true, job->defaultSaveDir, 1);
    ASSERT_TRUE(WriteConfigString(L"outType", L"1"));
    // An open with share mode 0 keeps the file from being opened again, so storing to it fails.
    UniqueHandle held(CreateFileW(ConfigIniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const Confirmed confirmed = ConfirmCustomFolder(pickedFolder, L"SetAttrWnd_not_stored");
    // The handle is released before config.ini is read back.
    held.reset();
    // Confirm still reports kStored: the job holds the new folder and type for this run, while
    // config.ini keeps outType 1.
    EXPECT_EQ(confirmed.code, CSetAttrWnd::kStored);
    EXPECT_EQ(confirmed.boxes,
              std::vector<std::wstring>{L"保存设置到“" + ConfigIniPath() + L"”失败，设置只在本次运行中有效。"});
    EXPECT_EQ(job->saveDir, pickedFolder);
    EXPECT_EQ(job->outType, 2);
    EXPECT_EQ(ReadConfigInt(L"outType", -1), 1);
}

}  // namespace

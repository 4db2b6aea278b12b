/*
 * Runs the settings dialog. InitWindow copies the job's save-folder choice, folder and output
 * type, read under its mutex, into the options and the path label. The folder button replaces the
 * label with a picked folder. OK calls Store, which hands the folder and type to the job and
 * closes with kStored only when the folder could be made.
 */
#include "SetAttrWnd.h"

#include <mutex>

#include "ConfigFile.h"
#include "FileDialogs.h"
#include "MessageWnd.h"
#include "RecogCtrl.h"
#include "ControlLookup.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

bool IsSelected(const COptionUI* option) { return option && option->IsSelected(); }

void Select(COptionUI* option) {
    if (option) option->Selected(true);
}

}  // namespace

// With no picker given, the system folder browser is used; another function can be passed in its
// place.
CSetAttrWnd::CSetAttrWnd(FolderPicker picker)
    : CXMLWnd(kSettingsWindow.layout), pickFolder(picker ? std::move(picker) : FolderPicker(BrowseForFolder)) {}

CSetAttrWnd::~CSetAttrWnd() = default;

void CSetAttrWnd::InitWindow() {
    CenterWindow();
    docOption = FindControlAs<COptionUI>(m_PaintManager, L"DOCOpt", L"Option");
    docxOption = FindControlAs<COptionUI>(m_PaintManager, L"DOCXOpt", L"Option");
    txtOption = FindControlAs<COptionUI>(m_PaintManager, L"TXTOpt", L"Option");
    defaultPathOption = FindControlAs<COptionUI>(m_PaintManager, L"normalPathOpt", L"Option");
    userPathOption = FindControlAs<COptionUI>(m_PaintManager, L"userPathOpt", L"Option");
    pathLabel = m_PaintManager.FindControl(L"savePathLab");
    pathButton = m_PaintManager.FindControl(L"pathSeleBtn");

    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    bool useDefault;
    std::wstring folder;
    int outType;
    {
        std::lock_guard<std::recursive_mutex> hold(job->mutex);
        useDefault = job->isDefaultSaveDir;
        folder = job->saveDir;
        outType = job->outType;
    }
    Select(useDefault ? defaultPathOption : userPathOption);
    if (pathLabel) {
        pathLabel->SetText(folder.c_str());
        pathLabel->SetToolTip(folder.c_str());
    }
    // Output types: 0 is text, 1 is DOC, 2 is DOCX.
    if (outType == 0) {
        Select(txtOption);
    } else if (outType == 1) {
        Select(docOption);
    } else if (outType == 2) {
        Select(docxOption);
    } else {
        // An unknown type is shown as no choice at all.
        for (COptionUI* option : {docOption, docxOption, txtOption})
            if (option) option->Selected(false);
    }
}

void CSetAttrWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender) {
        if (msg.pSender == pathButton) {
            // An empty result from the picker keeps the label as it was.
            const std::wstring folder = pickFolder(m_hwnd);
            if (!folder.empty() && pathLabel) {
                pathLabel->SetText(folder.c_str());
                pathLabel->SetToolTip(folder.c_str());
            }
            return;
        }
        if (msg.pSender->GetName() == L"Okbtn") {
            // A folder that cannot be made keeps the dialog open for another choice.
            if (Store()) Close(kStored);
            return;
        }
    }
    CXMLWnd::Notify(msg);
}

bool CSetAttrWnd::Store() {
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    const bool useDefault = IsSelected(defaultPathOption);
    // With the default option, the job's default folder is used and the label is ignored;
    // otherwise the label's text is used.
    const std::wstring folder = useDefault ? job->defaultSaveDir : pathLabel ? pathLabel->GetText().Str() : std::wstring();
    const int folderResult = job->SetSaveDir(useDefault, folder);
    // When the folder is not made, the output type is not stored either, and the dialog stays
    // open.
    if (folderResult == kSaveFolderNotMade) {
        const std::wstring text = L"创建文件夹“" + folder + L"”失败，请选择其他保存目录。";
        ShowMessageBox(m_hwnd, text.c_str(), L"提示", kMessageBoxLeftOnly);
        return false;
    }
    // With no type option selected, e.g. after an unknown type was shown, 1 (DOC) is stored.
    const int type = IsSelected(txtOption) ? 0 : IsSelected(docxOption) ? 2 : 1;
    const int typeResult = job->SetOutType(type);
    // A setting the config file could not keep is still applied for this run; the user is told and
    // the dialog closes.
    if (folderResult == kSettingNotStored || typeResult == kSettingNotStored) {
        const std::wstring text = L"保存设置到“" + ConfigIniPath() + L"”失败，设置只在本次运行中有效。";
        ShowMessageBox(m_hwnd, text.c_str(), L"提示", kMessageBoxLeftOnly);
    }
    return true;
}

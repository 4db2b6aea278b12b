// The main window's structure: its controls, the recognition kinds and the pages, the tray icon
// and the dispatch of window messages.
#include "MainWnd.h"

#include <mutex>

#include "ControlLookup.h"
#include "HttpAction.h"
#include "MainTexts.h"
#include "PageTexts.h"
#include "RecogCtrl.h"
#include "TextConvert.h"
#include "User.h"
#include "WebMessages.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// Serves both as the tray icon's id and as the icon's resource id in AddTrayIcon.
constexpr UINT kTrayIconId = 107;
constexpr const wchar_t* kPictureTip = L"•支持添加PNG、JPG、JPEG、BMP格式图片<n><y 25>•支持批量添加图片，支持拖拽图片";
constexpr const wchar_t* kPdfTip = L"•支持添加PDF文件<n><y 25>•支持批量添加文件，支持拖拽文件";

void SelectPage(CTabLayoutUI* tab, int page) {
    if (tab) tab->SelectItem(page);
}

// Lets drops through from processes of lower integrity than the program's.
void AllowMessageFromLowerIntegrity(UINT message) {
    // Looked up at run time: when user32 has no such export, nothing is changed and the program
    // still starts.
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32) return;
    using Filter = BOOL(WINAPI*)(UINT, DWORD);
    auto filter = reinterpret_cast<Filter>(reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
    if (filter) filter(message, 1 /* MSGFLT_ADD */);
    FreeLibrary(user32);
}

}  // namespace

CMainWnd::CMainWnd() : CXMLWnd(kMainWindow.layout) {}

CMainWnd::~CMainWnd() {
    // Removes the icon only if NIM_ADD succeeded.
    if (trayIconAdded) Shell_NotifyIconW(NIM_DELETE, &trayIcon);
}

LPCTSTR CMainWnd::GetWindowClassName() const { return kMainClassName; }

// kind and subMode are read and written under the job's recursive mutex, like every access to them
// in this window.
int CMainWnd::CurrentKind() {
    auto job = CRecogCtrl::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(job->mutex);
    return job->kind;
}

int CMainWnd::CurrentSubMode() {
    auto job = CRecogCtrl::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(job->mutex);
    return job->subMode;
}

void CMainWnd::InitWindow() {
    AllowMessageFromLowerIntegrity(WM_DROPFILES);
    AllowMessageFromLowerIntegrity(0x49 /* WM_COPYGLOBALDATA */);
    CenterWindow();

    CPaintManagerUI& pm = m_PaintManager;
    loginBtn = pm.FindControl(L"loginBtn");
    LognBtn1 = pm.FindControl(L"LognBtn1");
    picOpt = FindControlAs<COptionUI>(pm, L"picOpt", L"Option");
    pic2wordOpt = FindControlAs<COptionUI>(pm, L"pic2wordOpt", L"Option");
    pdfOcrOpt = FindControlAs<COptionUI>(pm, L"pdfOcrOpt", L"Option");
    scrOpt = FindControlAs<COptionUI>(pm, L"scrOpt", L"Option");
    ticketOpt = FindControlAs<COptionUI>(pm, L"ticketOpt", L"Option");
    selecCon = pm.FindControl(L"selecCon");
    mainTab = FindControlAs<CTabLayoutUI>(pm, L"mainTab", L"TabLayout");
    categoryHor = pm.FindControl(L"categoryHor");
    idCardOpt = FindControlAs<COptionUI>(pm, L"idCardOpt", L"Option");
    bankOpt = FindControlAs<COptionUI>(pm, L"bankOpt", L"Option");
    drivingOpt = FindControlAs<COptionUI>(pm, L"drivingOpt", L"Option");
    vehicleOpt = FindControlAs<COptionUI>(pm, L"vehicleOpt", L"Option");
    invoiceOpt = FindControlAs<COptionUI>(pm, L"invoiceOpt", L"Option");
    businessOpt = FindControlAs<COptionUI>(pm, L"businessOpt", L"Option");
    addImageTab = FindControlAs<CTabLayoutUI>(pm, L"addImageTab", L"TabLayout");
    addImageIcoTab = FindControlAs<CTabLayoutUI>(pm, L"addImageIcoTab", L"TabLayout");
    addFileLab = pm.FindControl(L"addFileLab");
    idCardFTab = FindControlAs<CTabLayoutUI>(pm, L"idCardFTab", L"TabLayout");
    idCardBTab = FindControlAs<CTabLayoutUI>(pm, L"idCardBTab", L"TabLayout");
    idCardRecHor = pm.FindControl(L"idCardRecHor");
    addEndIco = pm.FindControl(L"addEndIco");
    picAddEndLab = pm.FindControl(L"picAddEndLab");
    recoGifTab = FindControlAs<CTabLayoutUI>(pm, L"recoGifTab", L"TabLayout");
    recoLab = pm.FindControl(L"recoLab");
    recoEndTxt = pm.FindControl(L"recoEndTxt");
    copyBtn = pm.FindControl(L"copyBtn");
    contrasrBtn = pm.FindControl(L"contrasrBtn");
    openRecogFileBtn = pm.FindControl(L"openRecogFileBtn");
    fileList = FindControlAs<CContainerUI>(pm, L"fileList", L"Container");
    AllDeleteBtn = pm.FindControl(L"AllDeleteBtn");

    if (CControlUI* title = pm.FindControl(L"lblTitle")) title->SetText(kMainWindow.title);

    auto user = User::GetInstance();
    const bool loggedIn = !user->IsNotLogged();
    // The login controls first follow the stored user id; the user info reply arrives later as
    // WM_USER_INFO_REPLY.
    UpdateLoginUi(loggedIn);
    if (loggedIn) HttpAction::GetInstance().RequestUserInfo(m_hwnd, user->GetUid(), true);
    AddTrayIcon();
    // The answer arrives as WM_UPGRADE_REPLY.
    HttpAction::GetInstance().CheckUpgrade(m_hwnd, 1);
    LoadHistory();
    // Runs after LoadHistory, so the window opens on the first kind with subMode 0.
    SelectKind(0);
    if (picOpt) MoveHighlightUnder(picOpt);
}

void CMainWnd::MoveHighlightUnder(CControlUI* button) {
    if (selecCon && button) selecCon->SetPos(button->GetPos(), true);
}

void CMainWnd::SelectKind(int kind) {
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->kind = kind;
        // Every kind change starts again at subMode 0.
        job->subMode = 0;
    }
    SelectPage(mainTab, 0);
    const wchar_t* tip = kPictureTip;
    switch (kind) {
        case 0:
        case 1:
            SelectPage(addImageTab, 0);
            SelectPage(addImageIcoTab, 0);
            break;
        case 2:
            SelectPage(addImageTab, 0);
            // Kind 2 uses icon page 6 and the PDF tip; kinds 5 to 9 use icon pages kind - 4, so 5
            // gives 1 and 9 gives 5. Other kinds keep their pages and get the picture tip.
            SelectPage(addImageIcoTab, 6);
            tip = kPdfTip;
            break;
        case 3:
            SelectPage(addImageTab, 3);
            break;
        case 4:
            SelectPage(addImageTab, 1);
            SelectPage(idCardFTab, 0);
            SelectPage(idCardBTab, 0);
            // The card's recognise row is hidden until ShowAddedPage shows it.
            if (idCardRecHor) idCardRecHor->SetVisible(false);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            SelectPage(addImageTab, 0);
            SelectPage(addImageIcoTab, kind - 4);
            break;
        default:
            break;
    }
    if (addFileLab) addFileLab->SetText(tip);
}

void CMainWnd::ShowAddedPage(int kind, const std::vector<std::wstring>& files) {
    // For kind 4 the files are not used; both card tabs switch to their added page.
    if (kind == 4) {
        SelectPage(addImageTab, 1);
        SelectPage(idCardFTab, 1);
        SelectPage(idCardBTab, 1);
        if (idCardRecHor) idCardRecHor->SetVisible(true);
        return;
    }
    SelectPage(addImageTab, 2);
    // Zero or one file gets the single-picture background.
    if (addEndIco) addEndIco->SetBkImage(files.size() <= 1 ? L"AddEnd\\picBk.png" : L"AddEnd\\mpicBk.png");
    if (picAddEndLab) picAddEndLab->SetText(AddedFilesText(files).c_str());
}

void CMainWnd::ShowRecognizingPage() {
    int kind = 0;
    size_t fileCount = 0;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->subMode = 1;
        kind = job->kind;
        fileCount = job->files.size();
    }
    SelectPage(mainTab, 1);
    // Animation page 1 is shown for kind 4 or for two or more files.
    SelectPage(recoGifTab, kind == 4 || fileCount >= 2 ? 1 : 0);
    if (recoLab) recoLab->SetText(kind == 3 ? L"已截图成功，正在识别..." : L"正在识别...");
}

void CMainWnd::ShowResultPage() {
    std::wstring text;
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        job->subMode = 2;
        // The box ends a text at a NUL: the rest shows without it.
        text = WithoutNuls(JoinedPages(job->texts));
    }
    SelectPage(mainTab, 2);
    if (recoEndTxt) recoEndTxt->SetText(text.c_str());
    for (CControlUI* button : {copyBtn, contrasrBtn, openRecogFileBtn}) {
        // With no text, copy, compare and open stay disabled.
        if (button) button->SetEnabled(!text.empty());
    }
}

void CMainWnd::ShowHistoryPage() {
    // "Delete all" is enabled only while the list has items.
    if (AllDeleteBtn) AllDeleteBtn->SetEnabled(fileList && fileList->GetCount() > 0);
    {
        auto job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(job->mutex);
        // kind 10 with subMode 3 marks the history page in the job.
        job->kind = 10;
        job->subMode = 3;
    }
    SelectPage(mainTab, 3);
}

void CMainWnd::AddTrayIcon() {
    trayIcon = NOTIFYICONDATAW{};
    trayIcon.cbSize = sizeof(trayIcon);
    trayIcon.hWnd = m_hwnd;
    trayIcon.uID = kTrayIconId;
    trayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    trayIcon.uCallbackMessage = WM_TRAY_NOTIFY;
    trayIcon.hIcon = LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(kTrayIconId));
    // lstrcpynW cuts the title to szTip's capacity, terminator included.
    lstrcpynW(trayIcon.szTip, kMainWindow.title, static_cast<int>(sizeof(trayIcon.szTip) / sizeof(wchar_t)));
    // The destructor relies on this flag to remove the icon.
    trayIconAdded = Shell_NotifyIconW(NIM_ADD, &trayIcon) != FALSE;
}

void CMainWnd::SetEndStep(void (*step)()) { endStep = step; }

void CMainWnd::RunEndStep() {
    // With no step set, closing does nothing extra.
    if (endStep) endStep();
}

LRESULT CMainWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DROPFILES) {
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    // Whoever sent it (the close button, the update road, another program), the window goes now:
    // for the program, this is the decision to end.
    if (msg == WM_CLOSE) RunEndStep();
    // After the end step the base still handles WM_CLOSE, so the window does close.
    return CXMLWnd::HandleMessage(msg, wParam, lParam);
}

LRESULT CMainWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // Preset for the cases below; the default case resets it before asking the base.
    handled = TRUE;
    switch (msg) {
        case WM_RECOG_PROGRESS:
            OnRecogProgress(lParam);
            return 0;
        case WM_RECOG_DONE:
            // The run's result code travels in lParam.
            OnRecogDone(static_cast<int>(lParam));
            return 0;
        case WM_DOWNLOAD_DONE:
            // The downloaded file's path arrives as a posted pointer in wParam, and the request's
            // value in lParam.
            OnDownloadDone(reinterpret_cast<std::wstring*>(wParam), lParam);
            return 0;
        case WM_USER_INFO_REPLY:
            OnUserInfoReply(reinterpret_cast<Http::Response*>(wParam), lParam);
            return 0;
        case WM_UPGRADE_REPLY:
            OnUpgradeReply(reinterpret_cast<Http::Response*>(wParam), lParam);
            return 0;
        case WM_LOGIN_STATUS_REPLY:
            OnLoginStatusReply(reinterpret_cast<Http::Response*>(wParam));
            return 0;
        case WM_TRAY_NOTIFY:
            OnTrayNotify(lParam);
            return 0;
        default:
            handled = FALSE;
            return CXMLWnd::HandleCustomMessage(msg, wParam, lParam, handled);
    }
}

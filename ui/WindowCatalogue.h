#pragma once
// The program's windows: layout file, size, styles and title of each.
#include <windows.h>

// Every dialog and menu shares one window class; the main window has its own, which a
// second start of the program looks for.
constexpr const wchar_t* kDialogClassName = L"XMLWnd";
constexpr const wchar_t* kMainClassName = L"KORVELL_OCR-CLASS_Zarvo";

// WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU
constexpr DWORD kStyleDialog = 0x96C80000;
// WS_VISIBLE | WS_OVERLAPPEDWINDOW
constexpr DWORD kStyleFrame = 0x10CF0000;
constexpr DWORD kStylePopup = WS_POPUP;
// WS_MAXIMIZEBOX | WS_THICKFRAME, removed by the fixed-size dialogs.
constexpr DWORD kStyleMaximizeAndSizing = 0x50000;
constexpr DWORD kExStyleToolWindow = WS_EX_TOOLWINDOW;
constexpr DWORD kExStyleWindowEdge = WS_EX_WINDOWEDGE;
constexpr DWORD kExStyleMenu = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr DWORD kExStyleMain = WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES;

struct WindowEntry {
    const wchar_t* window;  // the class of the program that shows it
    const wchar_t* layout;  // layout file in the skin
    int width;              // the layout root's size
    int height;
    int minWidth;           // sizable windows only, else 0
    int minHeight;
    DWORD style;
    DWORD exStyle;
    const wchar_t* title;   // given to Create; nullptr: none
};

constexpr WindowEntry kMainWindow = {L"CMainWnd", L"MainWnd.xml", 912, 616, 0, 0, kStyleFrame, kExStyleMain,
                                     L"KorvellOCR文字识别(Zarvo专版)"};
constexpr WindowEntry kContrastWindow = {L"CContrasrWnd", L"ContrasrWnd.xml", 1000, 580, 1000, 580, kStyleFrame,
                                         kExStyleWindowEdge, L"VelmoraOCR文字识别"};
constexpr WindowEntry kLoginWindow = {L"CLoginWnd", L"LoginWnd.xml", 586, 383, 0, 0, kStyleFrame,
                                      kExStyleWindowEdge, L"登录"};
constexpr WindowEntry kMessageWindow = {L"CMessageWnd", L"Msgbox.xml", 380, 182, 0, 0, kStyleDialog,
                                        kExStyleToolWindow, nullptr};
constexpr WindowEntry kTipWindow = {L"CTipWnd", L"TipWnd.xml", 360, 182, 0, 0, kStyleFrame, kExStyleWindowEdge,
                                    nullptr};
constexpr WindowEntry kRecogErrorWindow = {L"RecogErrrorTipWnd", L"RecognitionErrorTip.xml", 600, 410, 500, 340,
                                           kStyleDialog, kExStyleToolWindow, nullptr};
constexpr WindowEntry kSettingsWindow = {L"CSetAttrWnd", L"SetAttrWnd.xml", 450, 254, 0, 0, kStyleDialog,
                                         kExStyleToolWindow, L"设置"};
constexpr WindowEntry kFeedbackWindow = {L"CFeedbackWnd", L"Feedback.xml", 600, 410, 0, 0, kStyleDialog,
                                         kExStyleToolWindow, L"问题反馈"};
constexpr WindowEntry kUserMenuWindow = {L"CMenuTipWnd", L"MenuWnd.xml", 120, 224, 0, 0, kStyleFrame, kExStyleMenu,
                                         nullptr};
constexpr WindowEntry kTrayMenuWindow = {L"CTrayMenuWnd", L"TrayMenuWnd.xml", 120, 128, 0, 0, kStylePopup,
                                         kExStyleMenu, nullptr};
constexpr WindowEntry kUpdateWindow = {L"CUpdateWnd", L"UpdateWnd.xml", 333, 200, 0, 0, kStyleDialog,
                                       kExStyleToolWindow, L"更新软件"};

constexpr const WindowEntry* kWindowCatalogue[] = {
    &kMainWindow,     &kContrastWindow, &kLoginWindow,    &kMessageWindow,  &kTipWindow,    &kRecogErrorWindow,
    &kSettingsWindow, &kFeedbackWindow, &kUserMenuWindow, &kTrayMenuWindow, &kUpdateWindow,
};

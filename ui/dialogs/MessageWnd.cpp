/*
 * A modal box built from the message layout. ShowMessageBox creates it, fills the texts and
 * chooses the visible buttons, both after Create has found the controls, then returns the Close
 * code of the button pressed.
 */
#include "MessageWnd.h"

#include "WindowCatalogue.h"

using namespace DuiLib;

CMessageWnd::CMessageWnd() : CXMLWnd(kMessageWindow.layout) {}

CMessageWnd::~CMessageWnd() = default;

void CMessageWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CenterWindow();
    closeButton = m_PaintManager.FindControl(L"closebtn");
    leftButton = m_PaintManager.FindControl(L"leftbtn");
    rightButton = m_PaintManager.FindControl(L"rightbtn");
    titleLabel = m_PaintManager.FindControl(L"titleLab");
    contentLabel = m_PaintManager.FindControl(L"contentlbl");
}

void CMessageWnd::SetTexts(LPCTSTR content, LPCTSTR title, LPCTSTR leftText, LPCTSTR rightText) {
    if (titleLabel) titleLabel->SetText(title);
    if (contentLabel) contentLabel->SetText(content);
    if (leftText && leftButton) leftButton->SetText(leftText);
    if (rightText && rightButton) rightButton->SetText(rightText);
}

void CMessageWnd::ApplyMode(int mode) {
    // If either button is missing, the layout's visibility stays.
    if (!leftButton || !rightButton) return;
    switch (mode) {
        case kMessageBoxBoth:
            leftButton->SetVisible(true);
            rightButton->SetVisible(true);
            break;
        case kMessageBoxLeftOnly:
            leftButton->SetVisible(true);
            rightButton->SetVisible(false);
            break;
        case kMessageBoxRightOnly:
            leftButton->SetVisible(false);
            rightButton->SetVisible(true);
            break;
        default:
            break;
    }
}

void CMessageWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender) {
        // Each button closes the box with its own MessageBoxResult, which ShowModal then returns.
        if (msg.pSender == rightButton) return Close(kMessageBoxRight);
        if (msg.pSender == leftButton) return Close(kMessageBoxLeft);
        if (msg.pSender == closeButton) return Close(kMessageBoxClose);
    }
    CXMLWnd::Notify(msg);
}

int ShowMessageBox(HWND parent, LPCTSTR content, LPCTSTR title, int mode, LPCTSTR leftText, LPCTSTR rightText) {
    // Nobody is left to answer a box of a window that has gone.
    if (!parent || !IsWindow(parent)) return kMessageBoxNoChoice;
    CMessageWnd box;
    // A box that cannot be created answers as no choice, like a missing parent.
    if (!box.Create(parent, nullptr, kMessageWindow.style, kMessageWindow.exStyle)) return kMessageBoxNoChoice;
    box.SetTexts(content, title, leftText, rightText);
    box.ApplyMode(mode);
    return static_cast<int>(box.ShowModal());
}

/*
 * Builds the tip dialog from its layout and turns clicks on its two buttons or its close button
 * into close codes. ShowTipWithNoMoreOption drives one modal showing: create, reveal the option,
 * set the text, show, then report the option through store. Controls are looked up in InitWindow,
 * so SetTip and ShowNoMoreOption do nothing until the window exists.
 */
#include "TipWnd.h"

#include "ControlLookup.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

CTipWnd::CTipWnd(bool twoButtons) : CXMLWnd(kTipWindow.layout), twoButtons(twoButtons) {}

CTipWnd::~CTipWnd() = default;

void CTipWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CenterWindow();
    tipLabel = m_PaintManager.FindControl(L"tipLab");
    noMoreOption = FindControlAs<COptionUI>(m_PaintManager, L"seleOpt", L"Option");
    button1 = m_PaintManager.FindControl(L"btn1");
    button2 = m_PaintManager.FindControl(L"btn2");
    // In the one-button form button1 is hidden, so only button2 can close the dialog with a
    // button, and it then reads "关闭".
    if (button1) button1->SetVisible(twoButtons);
    if (button2) button2->SetText(twoButtons ? L"继续" : L"关闭");
}

void CTipWnd::SetTip(LPCTSTR text) {
    if (tipLabel) tipLabel->SetText(text);
}

void CTipWnd::ShowNoMoreOption() {
    if (!noMoreOption) return;
    noMoreOption->SetVisible(true);
    // Unticked on every showing, so a previous answer never carries over.
    noMoreOption->Selected(false, false);
}

bool CTipWnd::IsNoMoreSelected() const { return noMoreOption && noMoreOption->IsSelected(); }

void CTipWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender) {
        if (msg.pSender == button1) return Close(kTipButton1);
        if (msg.pSender == button2) return Close(kTipButton2);
        if (msg.pSender->GetName() == L"closebtn") return Close(kTipClosed);
    }
    CXMLWnd::Notify(msg);
}

UINT ShowTipWithNoMoreOption(HWND parent, bool twoButtons, LPCTSTR text, bool (*store)(bool show)) {
    // Nobody is left to answer a tip of a window that has gone.
    if (!parent || !IsWindow(parent)) return kDefaultCloseCode;
    CTipWnd tip(twoButtons);
    tip.Create(parent, nullptr, kTipWindow.style, kTipWindow.exStyle);
    tip.ShowNoMoreOption();
    tip.SetTip(text);
    const UINT result = tip.ShowModal();
    // Passes the inverse of the tick: ticked "不再提示" stores false (do not show again).
    if (result != kDefaultCloseCode) store(!tip.IsNoMoreSelected());
    return result;
}

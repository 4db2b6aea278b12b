#include "PopupMenuWnd.h"

#include <cwchar>

using namespace DuiLib;

CPopupMenuWnd::CPopupMenuWnd(LPCTSTR layoutFile, const wchar_t* digits) : CXMLWnd(layoutFile), digits(digits) {}

CPopupMenuWnd::~CPopupMenuWnd() = default;

LRESULT CPopupMenuWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A click elsewhere takes the focus: the menu goes without a choice. After a button's
    // close the first code stays.
    if (msg == WM_KILLFOCUS) Close(kNoChoice);
    return CXMLWnd::HandleMessage(msg, wParam, lParam);
}

bool CPopupMenuWnd::ResponseDefaultKeyEvent(WPARAM key) {
    switch (key) {
        case VK_ESCAPE:
            // Puts a menu away without a choice, as it does any menu.
            Close(kNoChoice);
            return true;
        case VK_UP:
        case VK_DOWN:
            // The items are the menu's tab stops, top to bottom; Enter then chooses the focused one.
            return m_PaintManager.SetNextTabControl(key == VK_DOWN);
        default:
            return CXMLWnd::ResponseDefaultKeyEvent(key);
    }
}

void CPopupMenuWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender) {
        const CDuiString name = msg.pSender->GetName();
        for (const wchar_t* digit = digits; *digit; ++digit) {
            const wchar_t button[] = {L'b', L't', L'n', *digit, L'\0'};
            if (name == button) return Close(static_cast<UINT>(*digit - L'0'));
        }
    }
    CXMLWnd::Notify(msg);
}

#include "RecogErrorTipWnd.h"

#include "WindowCatalogue.h"

RecogErrrorTipWnd::RecogErrrorTipWnd() : CXMLWnd(kRecogErrorWindow.layout) {}

RecogErrrorTipWnd::~RecogErrrorTipWnd() = default;

void RecogErrrorTipWnd::InitWindow() {
    // The dialog style has no sizing frame, and without it the layout's sizing border would
    // not take the mouse.
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    SetWindowLongW(m_hwnd, GWL_STYLE, style | WS_THICKFRAME);
    CenterWindow();
    reportEdit = m_PaintManager.FindControl(L"txtREdit");
}

void RecogErrrorTipWnd::SetReport(LPCTSTR text) {
    if (reportEdit) reportEdit->SetText(text);
}

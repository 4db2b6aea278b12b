#include "RecogErrorTipWnd.h"

#include "WindowCatalogue.h"

RecogErrrorTipWnd::RecogErrrorTipWnd() : CXMLWnd(kRecogErrorWindow.layout) {}

RecogErrrorTipWnd::~RecogErrrorTipWnd() = default;

void RecogErrrorTipWnd::InitWindow() {
    CenterWindow();
    reportEdit = m_PaintManager.FindControl(L"txtREdit");
}

void RecogErrrorTipWnd::SetReport(LPCTSTR text) {
    if (reportEdit) reportEdit->SetText(text);
}

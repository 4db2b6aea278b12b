#pragma once
// The list of files that failed in a recognition run, in a resizable dialog.
#include "XMLWnd.h"

class RecogErrrorTipWnd : public CXMLWnd {
public:
    RecogErrrorTipWnd();
    ~RecogErrrorTipWnd() override;

    // After Create: the report shown in "txtREdit" ("\n" breaks lines).
    void SetReport(LPCTSTR text);

protected:
    void InitWindow() override;

private:
    DuiLib::CControlUI* reportEdit = nullptr;
};

#pragma once
// The feedback dialog: the user's text and a contact, checked and sent to the web service.
#include "XMLWnd.h"

class CFeedbackWnd : public CXMLWnd {
public:
    CFeedbackWnd();
    ~CFeedbackWnd() override;

    // ShowModal returns 1 after a submission, the base's code otherwise.
    static constexpr UINT kSubmitted = 1;

    // Checks the inputs and tells the user; sends the feedback and closes when they pass.
    void Submit();

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    DuiLib::CControlUI* detailEdit = nullptr;
    DuiLib::CComboUI* contactCombo = nullptr;
    DuiLib::CControlUI* numberEdit = nullptr;
};

/*
 * Runs the feedback dialog. Submit reads the text, the contact and the combo's choice, and checks
 * them against that contact kind. It shows either a refusal or the success notice in a message
 * box. Only when both checks pass does it send the feedback with the user's id and close with
 * kSubmitted.
 */
#include "FeedbackWnd.h"

#include "HttpAction.h"
#include "MessageWnd.h"
#include "TextConvert.h"
#include "User.h"
#include "Validators.h"
#include "ControlLookup.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

struct ContactKind {
    const char* key;  // the contact type the web service expects
    bool (*isValid)(const std::string& text);
    const wchar_t* refusal;
};

// By the combo's index; every index past the list counts as a telephone number.
const ContactKind kContactKinds[] = {
    {"qq", IsQQ, L"请输入正确的QQ号"},
    {"email", IsEmail, L"请输入正确的邮箱号"},
    {"phone", IsPhone, L"请输入正确的电话号码"},
};

// For example, -1 or 5 both give the last entry, the telephone kind, since last is 2.
const ContactKind& KindOf(int index) {
    constexpr int last = static_cast<int>(sizeof(kContactKinds) / sizeof(kContactKinds[0])) - 1;
    return kContactKinds[index < 0 || index > last ? last : index];
}

}  // namespace

CFeedbackWnd::CFeedbackWnd() : CXMLWnd(kFeedbackWindow.layout) {}

CFeedbackWnd::~CFeedbackWnd() = default;

void CFeedbackWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CenterWindow();
    detailEdit = m_PaintManager.FindControl(L"detailedit");
    contactCombo = FindControlAs<CComboUI>(m_PaintManager, L"contactcombo", L"Combo");
    numberEdit = m_PaintManager.FindControl(L"numberedit");
}

void CFeedbackWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"submitbtn") return Submit();
    CXMLWnd::Notify(msg);
}

void CFeedbackWnd::Submit() {
    const std::wstring content = detailEdit ? detailEdit->GetText().Str() : std::wstring();
    // The contact is checked and sent as ANSI text, while the content is sent as UTF-8.
    const std::string contact = TextToAnsi(numberEdit ? numberEdit->GetText().Str() : std::wstring());
    const ContactKind& kind = KindOf(contactCombo ? contactCombo->GetCurSel() : 0);

    const wchar_t* refusal = nullptr;
    if (content.empty())
        refusal = L"请输入你的反馈内容";
    else if (!kind.isValid(contact))
        refusal = kind.refusal;
    // The success notice is shown before anything is sent; a refusal leaves the dialog open for a
    // correction.
    ShowMessageBox(m_hwnd, refusal ? refusal : L"提交成功", L"提示", kMessageBoxLeftOnly);
    // A dialog that went with the program while its notice was open sends nothing.
    if (refusal || !m_hwnd) return;

    HttpAction::GetInstance().SendFeedback(kind.key, contact, WideToUtf8(content),
                                           User::GetInstance()->GetUid());
    // kSubmitted makes ShowModal return 1.
    Close(kSubmitted);
}

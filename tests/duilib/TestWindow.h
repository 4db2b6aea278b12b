#pragma once
// A window of the library built from layout text the test writes into a skin folder.
#include <UIlib.h>

#include <string>
#include <vector>

// Writes files (UTF-8 text) into a fresh skin folder under the test's work folder and points
// the library at it.
void UseSkinFolder(const std::vector<std::pair<std::wstring, std::string>>& files);

class TestWindow : public DuiLib::WindowImplBase {
public:
    explicit TestWindow(const wchar_t* layout) : m_layout(layout) {}
    HWND Open(HWND parent = nullptr, DWORD style = 0x96C80000);
    DuiLib::CControlUI* Find(const wchar_t* name) { return m_PaintManager.FindControl(name); }
    // Every notification as "type:sender name".
    std::vector<std::wstring> notes;
    bool initWindowSawControls = false;

protected:
    LPCTSTR GetWindowClassName() const override { return L"KorvellTestWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return m_layout.c_str(); }
    void InitWindow() override { initWindowSawControls = m_PaintManager.GetRoot() != nullptr; }
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    std::wstring m_layout;
};

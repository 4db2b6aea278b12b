#pragma once
// The comparison window: each recognised picture or PDF page of the last run beside its text,
// page by page, to check and correct the text. The picture can be zoomed and turned; the text
// sidebar can be widened by dragging its left edge. For an ID card both sides are shown as one
// picture, the front above the back.
//
// Opened modally by the main window from the result page, while no run is going:
//     CContrasrWnd window;
//     window.Create(parent, kContrastWindow.title, kContrastWindow.style, kContrastWindow.exStyle);
//     window.ShowModal();  // the result is not used
// Each page's text is stored into the job's `texts` as the user leaves the page, and the page
// shown when the window is closed with its close button; the caller then writes the output
// again, once (CRecogCtrl::WriteOutput). Undo gives a page back the text it had when the
// window opened.
#include <string>
#include <vector>

#include "XMLWnd.h"

class CRotateImageUI;

class CContrasrWnd : public CXMLWnd {
public:
    CContrasrWnd();
    ~CContrasrWnd() override;

    // The page shown: an index into the job's items and texts, -1 while none is shown.
    int GetPageIndex() const { return m_pageIndex; }
    // The joined ID-card picture while the window is open; "" for other kinds.
    const std::wstring& GetJoinedCardPath() const { return m_joinedCardPath; }

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
    void OnFinalMessage(HWND hwnd) override;

private:
    void ShowPage(bool forward);
    void LoadImage(const std::wstring& path);
    void FitImage();
    void CenterImage();
    void Zoom(bool zoomIn);
    void Rotate();
    void ShowText(const std::wstring& text);
    void StoreText();
    void RestoreText();
    bool ShowJoinedCard();
    void DeleteJoinedCard();
    // The sidebar's left edge: hovering shows the sizing cursor, dragging sets its width.
    bool OnMouseMove(WPARAM wParam, LPARAM lParam);
    // The picture area has no scroll bars of the library's: a picture larger than the area is
    // moved by the wheel, with Shift (or when it overflows only sideways) horizontally.
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam);

    DuiLib::CControlUI* m_titleLab = nullptr;
    DuiLib::CControlUI* m_recoTxt = nullptr;
    DuiLib::CControlUI* m_imageHor = nullptr;
    DuiLib::CControlUI* m_sidebar = nullptr;
    CRotateImageUI* m_imageCont = nullptr;
    DuiLib::CControlUI* m_upBtn = nullptr;
    DuiLib::CControlUI* m_nextBtn = nullptr;
    bool m_splitterHover = false;
    bool m_splitterDrag = false;
    bool m_firstPaint = true;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_pageIndex = 0;
    POINT m_scroll = {0, 0};
    // The job's texts as they were when the window opened, for undo.
    std::vector<std::wstring> m_openingTexts;
    std::wstring m_joinedCardPath;
};

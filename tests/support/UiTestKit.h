#pragma once
// Helpers for tests that open windows under Xvfb: pump messages, click controls by their
// place on screen, script modal dialogs and save screenshots for review.
#include <UIlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestCanvas.h"
#include "TestFiles.h"

namespace uitest {

// Runs the thread's messages for about ms milliseconds.
void Pump(int ms = 50);
// A left click at the centre of the control, through the window's real mouse messages, sent to
// the window that the mouse would reach there: a native child window shown over the point takes
// the click instead of the control.
void Click(DuiLib::CControlUI* control);
// The mouse comes to rest at the centre of the control, through the window's real mouse message;
// then the messages run for a moment.
void Hover(DuiLib::CControlUI* control);
// The text of the tooltip that the window owns, "?" when it owns none.
std::wstring ToolTipText(HWND window);
// The window that a click at the centre of the control reaches: its paint window, or a shown
// and enabled native child window of it over that point.
HWND WindowAt(DuiLib::CControlUI* control);
// A key pressed and let go on the keyboard (real input: it goes to the window with the
// focus), with the key held down (VK_SHIFT, VK_MENU for Alt), if any; then the messages run
// for a moment.
void PressKey(WORD key, WORD held = 0);
// The name of the control with the keyboard focus when the system focus agrees with the
// paint manager (the control's native window, or the paint window for a drawn control);
// "" for none, "?" when they disagree.
std::wstring FocusName(DuiLib::CPaintManagerUI& manager);
// Finds a control or fails the calling test.
DuiLib::CControlUI* Find(DuiLib::CPaintManagerUI& manager, const wchar_t* name);
// Repaints the window and copies it, frame included, as it shows on the screen; null when it
// is not there.
std::unique_ptr<Canvas> CaptureWindow(HWND hwnd);
// What a control's text draws on its window: the pixels where the window with the text differs
// from the window with the control's text empty. The control keeps the text.
class TextInk {
public:
    TextInk(HWND window, DuiLib::CControlUI* control, const std::wstring& text);
    // The first and last column and row that hold ink, right and bottom included; right is
    // -1 when there is no ink.
    RECT Bounds() const;
    // Whether there is ink and all of it lies inside box (right and bottom outside).
    bool Inside(const RECT& box) const;
    // Whether the ink ends, at its right, with end's ink, column by column: the text ends as
    // end drawn alone does (the whole "..." of a shortened text, say).
    bool EndsWith(const TextInk& end) const;

private:
    bool At(int x, int y) const { return m_ink[static_cast<size_t>(y * m_width + x)]; }
    int m_width = 0, m_height = 0;
    std::vector<bool> m_ink;
};
// Captures the window into <artifacts>/<name>.png; true when written.
bool SaveScreenshot(HWND hwnd, const std::wstring& name);
using testfiles::WriteBytes;
// Pumps messages until done() is true, asked after each message, or ms have passed; done()'s
// last answer.
bool PumpUntil(const std::function<bool()>& done, int ms = 10000);
// Points the library at the skin packed into this program (ZIP resource 110 "ZIPRES").
bool UsePackedSkin();

// A hidden top-level window to own the dialogs a test shows: the window that asks.
class HiddenOwner {
public:
    HiddenOwner();
    ~HiddenOwner();
    HiddenOwner(const HiddenOwner&) = delete;
    HiddenOwner& operator=(const HiddenOwner&) = delete;
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// While alive, every modal loop that starts first lets its window paint, then runs the script
// with it (which usually clicks or closes).
class ModalScript {
public:
    explicit ModalScript(std::function<void(DuiLib::WindowImplBase&)> script);
    ~ModalScript();
    int Runs() const { return m_runs; }

private:
    static void Hook(DuiLib::CWindowWnd& window, void* context);
    std::function<void(DuiLib::WindowImplBase&)> m_script;
    int m_runs = 0;
};

}  // namespace uitest

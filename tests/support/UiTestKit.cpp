/*
 * Drives DuiLib windows from a test on the calling thread. Input goes in as posted mouse messages
 * or SendInput key strokes, and Pump, PumpUntil and DispatchWaiting dispatch the queue so it takes
 * effect before the test looks. Results are read back from window captures into Canvas objects,
 * which TextInk compares with and without text, from tool tip windows, and from both DuiLib's and
 * the system's focus. ModalScript runs a script inside each modal loop DuiLib starts while it
 * lives, and UsePackedSkin points DuiLib at a skin zip embedded as a resource.
 */
#include "UiTestKit.h"

#include <objidl.h>
#include <gdiplus.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TestEnv.h"

namespace uitest {

// Dispatches the messages that wait; true as soon as done() is, asked after each message.
static bool DispatchWaiting(const std::function<bool()>& done) {
    MSG msg;
    // Only this thread's queue is read; PM_REMOVE takes each message off it before it is
    // dispatched.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (done && done()) return true;
    }
    return false;
}

// The loop body runs at least once, so Pump(0) still empties the queue, and the 5 ms sleep keeps
// the wait from spinning.
void Pump(int ms) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    do {
        DispatchWaiting(nullptr);
        Sleep(5);
    } while (GetTickCount64() < end);
}

static POINT Centre(DuiLib::CControlUI& control) {
    const RECT& rc = control.GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

HWND WindowAt(DuiLib::CControlUI* control) {
    if (!control || !control->GetManager()) return nullptr;
    HWND paint = control->GetManager()->GetPaintWindow();
    // Picks a visible, enabled native child under the control's centre, for controls that host a
    // real window, and falls back to the paint window.
    HWND hit = ChildWindowFromPointEx(paint, Centre(*control), CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    return hit ? hit : paint;
}

void Click(DuiLib::CControlUI* control) {
    // ASSERT_NE returns from this void function on failure, so nothing is posted.
    ASSERT_NE(control, nullptr);
    HWND paint = control->GetManager()->GetPaintWindow();
    HWND hwnd = WindowAt(control);
    POINT pt = Centre(*control);
    // The centre is in paint-window coordinates and is translated into the client coordinates of
    // the window that receives the messages.
    MapWindowPoints(paint, hwnd, &pt, 1);
    LPARAM at = MAKELPARAM(pt.x, pt.y);
    // The messages are only posted; they take effect once the caller pumps.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

void Hover(DuiLib::CControlUI* control) {
    ASSERT_NE(control, nullptr);
    const POINT pt = Centre(*control);
    PostMessageW(control->GetManager()->GetPaintWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    // Unlike Click, Hover pumps itself, so the hover is handled before it returns.
    Pump();
}

struct ToolTipSearch {
    HWND owner;
    HWND found;
};

static BOOL CALLBACK TakeToolTipOf(HWND hwnd, LPARAM context) {
    auto* search = reinterpret_cast<ToolTipSearch*>(context);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    // Skips windows that are not tool tips or have another owner; returning FALSE stops the
    // enumeration at the first match.
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || GetWindow(hwnd, GW_OWNER) != search->owner) return TRUE;
    search->found = hwnd;
    return FALSE;
}

static HWND ToolTipOf(HWND window) {
    ToolTipSearch search = {window, nullptr};
    // Only windows of the owner's thread are searched.
    EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), &TakeToolTipOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ToolTipText(HWND window) {
    HWND tip = ToolTipOf(window);
    // "?" tells a missing tool tip apart from an empty text.
    if (!tip) return L"?";
    wchar_t text[1024] = {};
    TTTOOLINFOW tool = {};
    // The tool is looked up by window and id 1, and lpszText receives at most 1024 characters.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

void PressKey(WORD key, WORD held) {
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD vk, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // The held key goes down before the key and comes up after it, which makes four events with a
    // held key and two without.
    if (held) add(held, false);
    add(key, false);
    add(key, true);
    if (held) add(held, true);
    // SendInput returns how many events it inserted, so a smaller number means some input was
    // blocked; the 60 ms pump lets the keys be handled.
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    Pump(60);
}

std::wstring FocusName(DuiLib::CPaintManagerUI& manager) {
    DuiLib::CControlUI* focus = manager.GetFocus();
    HWND system = GetFocus();
    // With no DuiLib focus, the result is "" only when the system focus is on the paint window;
    // any mismatch between the two gives "?".
    if (!focus) return system == manager.GetPaintWindow() ? L"" : L"?";
    // A control that hosts a native window needs the system focus on that window; any other
    // control needs it on the paint window.
    HWND expected = focus->GetNativeWindow() ? focus->GetNativeWindow() : manager.GetPaintWindow();
    return system == expected ? focus->GetName().Str() : L"?";
}

DuiLib::CControlUI* Find(DuiLib::CPaintManagerUI& manager, const wchar_t* name) {
    DuiLib::CControlUI* control = manager.FindControl(name);
    std::wstring wide(name);
    // The name is narrowed byte by byte for the failure message; the test goes on and the null is
    // returned.
    EXPECT_NE(control, nullptr) << "no control named " << std::string(wide.begin(), wide.end());
    return control;
}

static bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // A size of 0 means there are no encoders at all.
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

std::unique_ptr<Canvas> CaptureWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    // Forces a synchronous repaint of the window and its children, then pumps for 100 ms so work
    // posted by the painting is done before the copy.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(100);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    auto canvas = std::make_unique<Canvas>(rc.right - rc.left, rc.bottom - rc.top);
    // GetWindowDC covers the whole window, frame included, to match the GetWindowRect size.
    HDC window = GetWindowDC(hwnd);
    BitBlt(canvas->dc(), 0, 0, canvas->Width(), canvas->Height(), window, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, window);
    // Flushes batched GDI drawing into the DIB bits before the caller reads them through Bits.
    GdiFlush();
    return canvas;
}

TextInk::TextInk(HWND window, DuiLib::CControlUI* control, const std::wstring& text) {
    // The two captures differ only in the text, so every changed pixel is that text's ink. If a
    // capture fails or the sizes differ, the constructor returns before filling any ink.
    control->SetText(L"");
    const std::unique_ptr<Canvas> bare = CaptureWindow(window);
    control->SetText(text.c_str());
    const std::unique_ptr<Canvas> shown = CaptureWindow(window);
    if (!bare || !shown || bare->Width() != shown->Width() || bare->Height() != shown->Height()) return;
    m_width = bare->Width();
    m_height = bare->Height();
    m_ink.resize(static_cast<size_t>(m_width * m_height));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            m_ink[static_cast<size_t>(y * m_width + x)] = shown->Pixel(x, y) != bare->Pixel(x, y);
        }
    }
}

RECT TextInk::Bounds() const {
    // Starts inverted, so with no ink right and bottom stay -1, which Inside and EndsWith test
    // for.
    RECT r = {m_width, m_height, -1, -1};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!At(x, y)) continue;
            r = {std::min(r.left, LONG{x}), std::min(r.top, LONG{y}), std::max(r.right, LONG{x}),
                 std::max(r.bottom, LONG{y})};
        }
    }
    return r;
}

bool TextInk::Inside(const RECT& box) const {
    const RECT ink = Bounds();
    // The box's right and bottom are exclusive, as in a RECT, while the ink bounds are inclusive,
    // hence the strict comparisons.
    return ink.right >= 0 && ink.left >= box.left && ink.right < box.right && ink.top >= box.top &&
           ink.bottom < box.bottom;
}

bool TextInk::EndsWith(const TextInk& end) const {
    const RECT mine = Bounds(), theirs = end.Bounds();
    if (mine.right < 0 || theirs.right < 0 || m_width != end.m_width || m_height != end.m_height) return false;
    // Aligns the right edges of the ink: if mine ends at column 90 and theirs at 40, each column x
    // of their ink box is compared with column x + 50 of mine.
    const int shift = mine.right - theirs.right;
    // Gives false when the aligned left edge would fall before column 0, which happens when their
    // ink is wider than mine reaches.
    if (theirs.left + shift < 0) return false;
    for (int y = theirs.top; y <= theirs.bottom; ++y) {
        for (int x = theirs.left; x <= theirs.right; ++x) {
            if (At(x + shift, y) != end.At(x, y)) return false;
        }
    }
    return true;
}

bool SaveScreenshot(HWND hwnd, const std::wstring& name) {
    std::wstring folder = testenv::ArtifactsDir();
    if (folder.empty()) return false;
    const std::unique_ptr<Canvas> canvas = CaptureWindow(hwnd);
    CLSID png;
    if (!canvas || !canvas->Bits() || !PngEncoder(png)) return false;
    // The bitmap wraps the canvas pixels without copying them, with four bytes per pixel;
    // PixelFormat32bppRGB ignores the unused top byte.
    Gdiplus::Bitmap image(canvas->Width(), canvas->Height(), canvas->Width() * 4, PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(const_cast<DWORD*>(canvas->Bits())));
    return image.Save((folder + L"\\" + name + L".png").c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    while (!done()) {
        // The deadline gets one last look, so a state reached during the final sleep still counts.
        if (GetTickCount64() >= end) return done();
        // Asked after each message: on a busy machine messages pile up while this thread waits
        // for its turn, and a state that lasts from one of them to the next is still seen.
        if (DispatchWaiting(done)) return true;
        Sleep(5);
    }
    return true;
}

bool UsePackedSkin() {
    HMODULE module = GetModuleHandleW(nullptr);
    // Resources are looked up in the test program itself.
    DuiLib::CPaintManagerUI::SetInstance(module);
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_ZIPRESOURCE);
    // The skin zip is expected as a ZIPRES resource with id 110 in the test program.
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(110), L"ZIPRES");
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!loaded || size == 0) return false;
    // The pointer from LockResource stays valid while the module is loaded.
    return DuiLib::CPaintManagerUI::SetResourceZip(LockResource(loaded), size);
}

ModalScript::ModalScript(std::function<void(DuiLib::WindowImplBase&)> script) : m_script(std::move(script)) {
    // The destructor sets the hook back to null rather than to an earlier one, so ModalScript
    // objects do not stack.
    DuiLib::CWindowWnd::SetModalHook(&ModalScript::Hook, this);
}

// A popup of the system STATIC class without WS_VISIBLE, so it never shows.
HiddenOwner::HiddenOwner()
    : m_hwnd(CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}

HiddenOwner::~HiddenOwner() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

ModalScript::~ModalScript() { DuiLib::CWindowWnd::SetModalHook(nullptr, nullptr); }

void ModalScript::Hook(DuiLib::CWindowWnd& window, void* context) {
    auto* self = static_cast<ModalScript*>(context);
    // Counts every modal loop entered, even when the window is not a WindowImplBase or there is no
    // script.
    ++self->m_runs;
    auto* base = dynamic_cast<DuiLib::WindowImplBase*>(&window);
    // Lets the modal window handle its first messages before the script acts on it.
    Pump(30);
    if (base && self->m_script) self->m_script(*base);
}

}  // namespace uitest

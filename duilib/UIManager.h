#pragma once
// One paint manager per window: it owns the control tree, lays it out, paints it, routes the
// mouse to it and hands the controls' notifications to the window. Its statics hold the
// process-wide resource settings (where layouts and pictures are read from).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIDefine.h"

namespace Gdiplus {
class Bitmap;
}

namespace DuiLib {

class CControlUI;
class CContainerUI;

// Resource types: where the skin is read from.
enum {
    UILIB_FILE = 1,      // a folder on disk (SetResourcePath)
    UILIB_ZIPRESOURCE = 4,  // a ZIP archive in a program resource (SetResourceZip)
};

// A decoded picture, premultiplied 32-bit, owned by the paint manager's cache. An animated
// picture has all its frames (the first is bitmap) and the time each one shows.
struct DUILIB_API TImageInfo {
    Gdiplus::Bitmap* bitmap = nullptr;
    int width = 0;
    int height = 0;
    std::vector<Gdiplus::Bitmap*> frames;
    int frameDelay = 0;  // milliseconds
};

struct TFontInfo {
    std::wstring face;
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

class DUILIB_API CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide settings.
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    // The folder of the module given to SetInstance, with a trailing backslash.
    static CDuiString GetInstancePath();
    static void SetResourceType(int type);
    static int GetResourceType();
    static void SetResourcePath(LPCTSTR path);
    static CDuiString GetResourcePath();
    // The archive is copied; a password is not supported (pass none).
    static bool SetResourceZip(const void* data, unsigned size, LPCTSTR password = nullptr);
    // Reads a skin file (a name relative to the skin root, "\" or "/" separators).
    static bool LoadResourceFile(LPCTSTR name, std::string& bytes);

    void Init(HWND hwnd);
    HWND GetPaintWindow() const { return m_hwnd; }
    // Takes ownership of the tree and lays it out to the client area.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_root; }
    // Lays the tree out at once (also done before painting when something changed).
    void UpdateLayout();
    void NeedUpdate();
    void Invalidate(const RECT& rc);

    // The first control of that name in tree order, or NULL.
    CControlUI* FindControl(LPCTSTR name) const;
    CControlUI* FindControl(POINT pt) const;

    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    // Delivered at once to every notifier, in the order they were added.
    void SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

    // Pictures by name: those of the skin are shared by all windows; absolute paths are read
    // from disk and cached for this window until RemoveImage.
    const TImageInfo* GetImage(LPCTSTR name);
    void RemoveImage(LPCTSTR name, bool shared = false);

    // The layout's font table.
    void AddFont(int id, const TFontInfo& font, bool isDefault);
    HFONT GetFont(int id, bool bold = false, bool underline = false);
    int GetFontHeight(int id);

    // Window attributes from the layout's root element.
    SIZE GetInitSize() const { return m_initSize; }
    void SetInitSize(SIZE size) { m_initSize = size; }
    RECT GetCaptionRect() const { return m_caption; }
    void SetCaptionRect(RECT rc) { m_caption = rc; }
    RECT GetSizeBox() const { return m_sizeBox; }
    void SetSizeBox(RECT rc) { m_sizeBox = rc; }
    SIZE GetMinInfo() const { return m_minInfo; }
    void SetMinInfo(SIZE size) { m_minInfo = size; }
    SIZE GetRoundCorner() const { return m_roundCorner; }
    void SetRoundCorner(SIZE size) { m_roundCorner = size; }

    // The buttons that Enter and Escape press, named by the layout ("defaultbutton" and
    // "cancelbutton" of its window); NULL when the layout names none or it is not there.
    void SetDefaultButton(LPCTSTR name) { m_defaultButton = name ? name : L""; }
    CControlUI* GetDefaultButton() const;
    void SetCancelButton(LPCTSTR name) { m_cancelButton = name ? name : L""; }
    CControlUI* GetCancelButton() const;

    // Keyboard focus. A control with a native window has it while that window has the system
    // focus; a drawn control (a button) has it while the paint window has the system focus,
    // and is drawn with a focus mark then.
    CControlUI* GetFocus() const { return m_focus; }
    void SetFocus(CControlUI* control);
    // Moves the focus to the next tab stop in layout order (backwards: the previous one),
    // round the end; false when the window has no tab stop.
    bool SetNextTabControl(bool forward = true);
    // Shown and enabled buttons, options, edits and combo boxes; not the buttons of the title
    // row (the caption), which belong to the window's frame as a system caption's would.
    bool IsTabStop(CControlUI* control) const;
    bool IsFocusMarked(const CControlUI* control) const;

    // An animated picture was drawn there: it is drawn again when its next frame is due.
    void NoteAnimation(const RECT& rc);

    // Messages of the window; true when the manager took the message.
    bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Whether a shown control painted after this one lies over part of it, as a panel laid over
    // a page does. A native child window always shows above what the manager paints, so it
    // must hide while it is covered.
    bool IsCoveredByLaterControl(const CControlUI* control) const;

    // Bookkeeping the controls do themselves.
    void ReapObjects(CControlUI* control);
    void AddNativeControl(CControlUI* control);
    void RemoveNativeControl(CControlUI* control);
    // Selecting an option unselects the others of its group, in this manager.
    std::vector<CControlUI*> GetOptionGroup(const CDuiString& group) const;
    CControlUI* GetHotControl() const { return m_hot; }
    // The control's text or tip changed: while the mouse rests on it, its tip follows.
    void ToolTipChanged(const CControlUI* control);
    // The paint manager of a window that one of these manages, or NULL.
    static CPaintManagerUI* FromWindow(HWND hwnd);

private:
    struct FontEntry;
    void Paint();
    void SyncNativeControls();
    void SetHot(CControlUI* control, POINT pt);
    bool CreateToolTip();
    void UpdateToolTip();
    CControlUI* FindNativeControl(HWND hwnd) const;
    LRESULT OnControlColor(HDC hdc, HWND child);
    std::vector<CControlUI*> ControlsInOrder() const;
    void OnWindowFocus();
    CControlUI* FirstFocus() const;

    HWND m_hwnd = nullptr;
    HWND m_toolTip = nullptr;
    CControlUI* m_root = nullptr;
    CControlUI* m_hot = nullptr;
    CControlUI* m_pushed = nullptr;
    CControlUI* m_focus = nullptr;
    bool m_focusChosen = false;
    std::wstring m_defaultButton;
    std::wstring m_cancelButton;
    bool m_needLayout = true;
    bool m_trackingLeave = false;
    SIZE m_initSize = {0, 0};
    RECT m_caption = {0, 0, 0, 0};
    RECT m_sizeBox = {0, 0, 0, 0};
    SIZE m_minInfo = {0, 0};
    SIZE m_roundCorner = {0, 0};
    std::vector<INotifyUI*> m_notifiers;
    std::vector<CControlUI*> m_nativeControls;
    std::map<std::wstring, TImageInfo> m_images;
    std::map<int, std::unique_ptr<FontEntry>> m_fonts;
    int m_defaultFont = -1;
    std::wstring m_toolTipText;
    std::vector<RECT> m_animations;
    bool m_animationTimer = false;
};

}  // namespace DuiLib

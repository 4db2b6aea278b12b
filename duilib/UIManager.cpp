/*
 * Implements the paint manager: one per top-level window, registered by HWND in Init, owning the
 * root control tree and routing the window's messages to it through MessageHandler. Process-wide
 * state sits in function-local statics: resource settings, the skin picture cache, the GDI+ token,
 * the HWND registry and the chosen font faces. Layout is deferred: NeedUpdate marks it, and Paint
 * runs UpdateLayout before drawing, which also moves every native child window. Mouse messages
 * become control events through hit testing, hot tracking with enter and leave, capture while
 * pressed, and Activate on release. Fonts and pictures are made on first use and cached.
 */
#include "UIManager.h"

#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "GdiHandles.h"
#include "UIButton.h"
#include "UIContainer.h"
#include "UIControl.h"
#include "UIRender.h"
#include "UIUtil.h"
#include "UIZip.h"
#include "UniqueHandle.h"

namespace DuiLib {
namespace {

// Above the ids the program's windows use for their own timers.
const UINT_PTR kAnimationTimer = 0x4B01;
// Delays in milliseconds. The default is used when an animated picture gives no usable delay; the
// shortest is the floor for every delay and the animation timer's period.
const int kDefaultFrameDelay = 100;
const int kShortestFrameDelay = 20;

// Says where layouts and pictures come from; there is one set per process, changed by the static
// setters below.
struct ResourceSettings {
    HINSTANCE instance = nullptr;
    int type = UILIB_FILE;
    std::wstring path;
    ZipArchive zip;
};

ResourceSettings& Resources() {
    static ResourceSettings settings;
    return settings;
}

// Declared early for ImageCache's destructor.
void FreeImage(TImageInfo& info);

// Pictures of the skin are decoded once per process and shared by every window; pictures
// from absolute paths (the avatar, the QR code) change on disk and stay with their window.
struct ImageCache {
    // Keyed by the name exactly as passed to GetImage, so two spellings of one file are decoded
    // twice.
    std::map<std::wstring, TImageInfo> images;
    ~ImageCache() { Clear(); }
    // Frees each picture's bitmaps before dropping the entries. Any pointer GetImage returned for
    // a skin picture is invalid afterwards.
    void Clear() {
        for (auto& image : images) FreeImage(image.second);
        images.clear();
    }
};

ImageCache& SkinImages() {
    static ImageCache cache;
    return cache;
}

// GDI+ runs for the whole process once a window or picture needs it.
void StartGdiplus() {
    // Once token is non-zero, later calls do nothing; nothing here shuts GDI+ down.
    static ULONG_PTR token = 0;
    if (token) return;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

// Filled by Init and erased by the destructor; FromWindow looks managers up here.
std::map<HWND, CPaintManagerUI*>& Managers() {
    static std::map<HWND, CPaintManagerUI*> managers;
    return managers;
}

bool ReadDiskFile(const std::wstring& path, std::string& bytes) {
    // The share flags let other programs keep writing, renaming or deleting the file while it is
    // read.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    // Files at or above the size limit are refused, which keeps the size within one DWORD read.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart >= 0x40000000) return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file succeeds without calling ReadFile; otherwise a short read counts as failure.
    return bytes.empty() || (ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                             read == bytes.size());
}

void FreeImage(TImageInfo& info) {
    // bitmap only aliases frames.front(), so deleting the frames frees it too.
    for (Gdiplus::Bitmap* frame : info.frames) delete frame;
    info.frames.clear();
    info.bitmap = nullptr;
}

Gdiplus::Bitmap* CopyFrame(Gdiplus::Bitmap& source, int width, int height) {
    // Decoded once into premultiplied pixels: drawing then needs no conversion.
    auto* bitmap = new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB);
    {
        // The Graphics object is scoped so that it lets go of the bitmap before the bitmap's
        // status is checked and it is returned.
        Gdiplus::Graphics graphics(bitmap);
        graphics.DrawImage(&source, 0, 0, width, height);
    }
    // Returns nullptr on failure, and the caller then stops decoding further frames.
    if (bitmap->GetLastStatus() == Gdiplus::Ok) return bitmap;
    delete bitmap;
    return nullptr;
}

int FirstFrameDelay(Gdiplus::Bitmap& source) {
    UINT size = source.GetPropertyItemSize(PropertyTagFrameDelay);
    // The buffer must hold the item header and at least one ULONG value.
    if (size < sizeof(Gdiplus::PropertyItem) + sizeof(ULONG)) return kDefaultFrameDelay;
    std::vector<BYTE> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (source.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok || item->length < sizeof(ULONG)) {
        return kDefaultFrameDelay;
    }
    // The first frame's delay serves every frame. Example: a stored 5 gives 50 ms; a stored 0 or 1
    // gives 0 or 10, which is raised to 20.
    const int delay = static_cast<int>(*static_cast<ULONG*>(item->value)) * 10;  // given in 1/100 s
    return std::max(kShortestFrameDelay, delay);
}

bool DecodeImage(const std::string& bytes, TImageInfo& info) {
    // The stream is released only after the Bitmap reading it is destroyed at the end of the inner
    // block.
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream) return false;
    bool ok = false;
    {
        Gdiplus::Bitmap source(stream);
        if (source.GetLastStatus() == Gdiplus::Ok && source.GetWidth() > 0 && source.GetHeight() > 0) {
            const int width = static_cast<int>(source.GetWidth()), height = static_cast<int>(source.GetHeight());
            GUID timeDimension = Gdiplus::FrameDimensionTime;
            // A picture that reports no frames in the time dimension is treated as one frame.
            const UINT count = std::max(1u, source.GetFrameCount(&timeDimension));
            for (UINT frame = 0; frame < count; ++frame) {
                // A frame that cannot be selected or copied ends the loop, but the frames decoded
                // so far are kept.
                if (count > 1 && source.SelectActiveFrame(&timeDimension, frame) != Gdiplus::Ok) break;
                Gdiplus::Bitmap* copy = CopyFrame(source, width, height);
                if (!copy) break;
                info.frames.push_back(copy);
            }
            ok = !info.frames.empty();
            if (ok) {
                info.bitmap = info.frames.front();
                info.width = width;
                info.height = height;
                // A still picture gets a delay of 0.
                info.frameDelay = info.frames.size() > 1 ? FirstFrameDelay(source) : 0;
            }
        }
    }
    stream->Release();
    return ok;
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration at the first match.
    return 0;
}

bool FontFaceInstalled(const std::wstring& face) {
    LOGFONTW query = {};
    // DEFAULT_CHARSET matches the face in any character set; the name is cut to LF_FACESIZE.
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    WindowDc screen(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen.get(), &query, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The layouts name the Chinese UI face; where it is missing, another face that has the
// Chinese glyphs stands in, so that the texts never turn into empty boxes.
std::wstring InstalledFace(const std::wstring& face) {
    // Each face is checked once per process, and the answer is remembered, even when it is the
    // unchanged face because no fallback is installed.
    static std::map<std::wstring, std::wstring> chosen;
    auto found = chosen.find(face);
    if (found != chosen.end()) return found->second;
    std::wstring result = face;
    if (!FontFaceInstalled(face)) {
        // Tried in this order; the first installed face wins.
        for (const wchar_t* other : {L"Microsoft YaHei", L"微软雅黑", L"SimSun", L"宋体", L"WenQuanYi Micro Hei",
                                     L"Noto Sans CJK SC"}) {
            if (FontFaceInstalled(other)) {
                result = other;
                break;
            }
        }
    }
    chosen[face] = result;
    return result;
}

// Walks depth first: each parent before its children, and children in index order. Hidden controls
// are visited too.
template <typename Visit>
void ForEachControl(CControlUI* control, Visit visit) {
    if (!control) return;
    visit(control);
    if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"))) {
        for (int i = 0; i < container->GetCount(); ++i) ForEachControl(container->GetItemAt(i), visit);
    }
}

// Walks the shown controls in the order they are painted: once the target has been passed, the
// first one that overlaps its area is painted over it. A container that does not overlap is
// skipped whole, since its children are painted clipped to it.
bool CoveredAfter(CControlUI* control, const CControlUI* target, const RECT& area, bool& passed) {
    // Reaching the target sets passed. The target's own children are not searched, so they never
    // count as covering it.
    if (control == target) {
        passed = true;
        return false;
    }
    // An invisible control neither covers the target nor lets a target inside it be reached.
    if (!control->IsVisible()) return false;
    if (passed) {
        RECT overlap;
        // After the target, any visible control whose rectangle meets the area counts, even a
        // container none of whose children do.
        return IntersectRect(&overlap, &control->GetPos(), &area) != FALSE;
    }
    auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
    if (!container) return false;
    for (int i = 0; i < container->GetCount(); ++i) {
        CControlUI* child = container->GetItemAt(i);
        if (container->IsChildShown(child) && CoveredAfter(child, target, area, passed)) return true;
    }
    return false;
}

// The control comes first and the root last; nullptr gives an empty chain.
std::vector<CControlUI*> Ancestry(CControlUI* control) {
    std::vector<CControlUI*> chain;
    for (; control; control = control->GetParent()) chain.push_back(control);
    return chain;
}

}  // namespace

// variants holds one HFONT per combination of bold and underline, made on demand by GetFont.
// height caches tmHeight; 0 means not measured yet.
struct CPaintManagerUI::FontEntry {
    TFontInfo info;
    UniqueFont variants[4];
    int height = 0;
};

CPaintManagerUI::CPaintManagerUI() { StartGdiplus(); }

// The root goes first, then the window's own pictures, the registry entry and the tooltip window.
CPaintManagerUI::~CPaintManagerUI() {
    delete m_root;
    m_root = nullptr;
    for (auto& image : m_images) FreeImage(image.second);
    if (m_hwnd) Managers().erase(m_hwnd);
    if (m_toolTip && IsWindow(m_toolTip)) DestroyWindow(m_toolTip);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    Resources().instance = instance;
    StartGdiplus();
}

HINSTANCE CPaintManagerUI::GetInstance() { return Resources().instance; }

// Returns the module's folder with its trailing separator: dir\app.exe gives dir\.
CDuiString CPaintManagerUI::GetInstancePath() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(Resources().instance, path, MAX_PATH);
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    return CDuiString(slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1));
}

void CPaintManagerUI::SetResourceType(int type) {
    Resources().type = type;
    // The same name may now mean other bytes, so the shared skin pictures are dropped.
    SkinImages().Clear();
}
int CPaintManagerUI::GetResourceType() { return Resources().type; }

void CPaintManagerUI::SetResourcePath(LPCTSTR path) {
    std::wstring folder = path ? path : L"";
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    Resources().path = folder;
    SkinImages().Clear();
}

CDuiString CPaintManagerUI::GetResourcePath() { return CDuiString(Resources().path); }

bool CPaintManagerUI::SetResourceZip(const void* data, unsigned size, LPCTSTR password) {
    SkinImages().Clear();
    // Any non-empty password makes the call fail; either way, the cache has already been cleared.
    if (password && *password) return false;
    return Resources().zip.Open(data, size);
}

bool CPaintManagerUI::LoadResourceFile(LPCTSTR name, std::string& bytes) {
    if (!name || !*name) return false;
    std::wstring file(name);
    // Absolute paths bypass both the zip and the resource path.
    if (util::IsAbsolutePath(file)) return ReadDiskFile(file, bytes);
    ResourceSettings& settings = Resources();
    // Zip entries are looked up by the name unchanged; the zip type with no open archive fails.
    if (settings.type == UILIB_ZIPRESOURCE) return settings.zip.IsOpen() && settings.zip.Read(file, bytes);
    // On disk, forward slashes become backslashes before the name is joined to the resource path.
    std::replace(file.begin(), file.end(), L'/', L'\\');
    return ReadDiskFile(settings.path + file, bytes);
}

void CPaintManagerUI::Init(HWND hwnd) {
    m_hwnd = hwnd;
    // A second Init with the same window replaces the earlier manager in the registry.
    Managers()[hwnd] = this;
}

// Made when the first control with a tooltip is under the mouse: most windows never need it.
bool CPaintManagerUI::CreateToolTip() {
    if (m_toolTip) return true;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    m_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                GetInstance(), nullptr);
    if (!m_toolTip) return false;
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // One tool with id 1 stands for the whole window. TTF_SUBCLASS lets the tooltip watch the
    // window's mouse messages, and UpdateToolTip moves the tool's rectangle to the hot control.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_hwnd;
    tool.uId = 1;
    tool.lpszText = const_cast<LPWSTR>(L"");
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a maximum width makes the tip wrap and honour line breaks, as in the label's
    // text-plus-tip tooltip.
    SendMessageW(m_toolTip, TTM_SETMAXTIPWIDTH, 0, 400);
    return true;
}

CPaintManagerUI* CPaintManagerUI::FromWindow(HWND hwnd) {
    auto found = Managers().find(hwnd);
    return found == Managers().end() ? nullptr : found->second;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root) return false;
    // The old tree goes, so every pointer into it is cleared, and OnWindowFocus will choose the
    // first focus again.
    delete m_root;
    m_hot = m_pushed = m_focus = nullptr;
    m_focusChosen = false;
    m_root = root;
    root->SetManager(this, nullptr, true);
    UpdateLayout();
    return true;
}

void CPaintManagerUI::UpdateLayout() {
    // Cleared first, so a NeedUpdate during layout asks for another pass.
    m_needLayout = false;
    // Without a root or a window the request is dropped, not kept.
    if (!m_root || !m_hwnd) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    m_root->SetPos(client, false);
    // Native child windows are placed only after the controls have their new positions.
    SyncNativeControls();
}

void CPaintManagerUI::NeedUpdate() {
    m_needLayout = true;
    // Layout waits for the next WM_PAINT; invalidating makes sure one comes.
    if (m_hwnd) InvalidateRect(m_hwnd, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
    if (m_hwnd) InvalidateRect(m_hwnd, &rc, FALSE);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const {
    return m_root && name ? m_root->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    return m_root ? m_root->FindControlAt(pt) : nullptr;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Adding the same notifier twice keeps one entry.
    if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) {
        m_notifiers.push_back(notifier);
    }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.dwTimestamp = GetTickCount();
    GetCursorPos(&msg.ptMouse);
    // The cursor position is in client coordinates when there is a window, in screen coordinates
    // otherwise.
    if (m_hwnd) ScreenToClient(m_hwnd, &msg.ptMouse);
    // A copy is walked, so a notifier may add or remove notifiers, itself included, during the
    // call.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) notifier->Notify(msg);
}

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR name) {
    if (!name || !*name) return nullptr;
    // Pictures named by absolute paths are cached per window; other names go to the shared skin
    // cache.
    auto& images = util::IsAbsolutePath(name) ? m_images : SkinImages().images;
    auto found = images.find(name);
    if (found != images.end()) return &found->second;
    std::string bytes;
    TImageInfo info;
    // Failures are not cached, so a missing picture is tried again on every call.
    if (!LoadResourceFile(name, bytes) || !DecodeImage(bytes, info)) return nullptr;
    // The returned pointer stays valid until that entry is removed or the cache is cleared, since
    // std::map does not move entries on insertion.
    return &(images[name] = info);
}

// The second parameter is ignored, and the whole window is repainted after a removal.
void CPaintManagerUI::RemoveImage(LPCTSTR name, bool) {
    if (!name) return;
    auto& images = util::IsAbsolutePath(name) ? m_images : SkinImages().images;
    auto found = images.find(name);
    if (found == images.end()) return;
    FreeImage(found->second);
    images.erase(found);
    if (m_hwnd) InvalidateRect(m_hwnd, nullptr, FALSE);
}

void CPaintManagerUI::AddFont(int id, const TFontInfo& font, bool isDefault) {
    auto entry = std::make_unique<FontEntry>();
    entry->info = font;
    // Replacing an id drops the old entry together with its variants and measured height.
    m_fonts[id] = std::move(entry);
    // The first font added becomes the default while m_defaultFont is negative; a font flagged as
    // default always takes over.
    if (isDefault || m_defaultFont < 0) m_defaultFont = id;
}

HFONT CPaintManagerUI::GetFont(int id, bool bold, bool underline) {
    auto found = m_fonts.find(id);
    // Unknown ids use the default font.
    if (found == m_fonts.end()) found = m_fonts.find(m_defaultFont);
    if (found == m_fonts.end()) {
        TFontInfo fallback;
        fallback.face = L"微软雅黑";
        // With no usable font at all, id -1 is added as the default, with the default face and
        // TFontInfo's other defaults.
        AddFont(-1, fallback, true);
        found = m_fonts.find(-1);
    }
    FontEntry& entry = *found->second;
    // The index adds 2 for bold and 1 for underline: plain 0, underline 1, bold 2, both 3.
    const int variant = (bold ? 2 : 0) + (underline ? 1 : 0);
    if (!entry.variants[variant]) {
        LOGFONTW logFont = {};
        // A negative height asks for a character height of size pixels rather than a cell height.
        logFont.lfHeight = -entry.info.size;
        // The call's flags can add bold or underline, but never remove the font's own.
        logFont.lfWeight = (entry.info.bold || bold) ? FW_BOLD : FW_NORMAL;
        logFont.lfUnderline = (entry.info.underline || underline) ? TRUE : FALSE;
        logFont.lfItalic = entry.info.italic ? TRUE : FALSE;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfQuality = CLEARTYPE_QUALITY;
        // The face goes through InstalledFace, so a missing face is replaced before the font is
        // made.
        lstrcpynW(logFont.lfFaceName, InstalledFace(entry.info.face).c_str(), LF_FACESIZE);
        entry.variants[variant].reset(CreateFontIndirectW(&logFont));
    }
    return entry.variants[variant].get();
}

int CPaintManagerUI::GetFontHeight(int id) {
    // Fetched first, which may create the id -1 fallback.
    HFONT font = GetFont(id);
    auto found = m_fonts.find(id);
    FontEntry* entry = found != m_fonts.end() ? found->second.get() : nullptr;
    // Only a font whose own id is registered caches its height; an unknown id is measured on the
    // screen DC on every call.
    if (entry && entry->height) return entry->height;
    TEXTMETRICW metrics = {};
    {
        WindowDc screen(nullptr);
        SelectedObject selected(screen.get(), font);
        GetTextMetricsW(screen.get(), &metrics);
    }
    if (entry) entry->height = metrics.tmHeight;
    return metrics.tmHeight;
}

void CPaintManagerUI::NoteAnimation(const RECT& rc) {
    m_animations.push_back(rc);
    // One timer serves every animation; it starts with the first noted area and fires every 20 ms.
    if (!m_animationTimer && m_hwnd) {
        m_animationTimer = SetTimer(m_hwnd, kAnimationTimer, kShortestFrameDelay, nullptr) != 0;
    }
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
    // For a control that is going away, every pointer the manager keeps to it is dropped, and
    // capture ends if it was the pressed one.
    if (m_hot == control) m_hot = nullptr;
    if (m_focus == control) m_focus = nullptr;
    if (m_pushed == control) {
        m_pushed = nullptr;
        if (GetCapture() == m_hwnd) ReleaseCapture();
    }
    RemoveNativeControl(control);
}

void CPaintManagerUI::AddNativeControl(CControlUI* control) {
    if (std::find(m_nativeControls.begin(), m_nativeControls.end(), control) == m_nativeControls.end()) {
        m_nativeControls.push_back(control);
    }
}

void CPaintManagerUI::RemoveNativeControl(CControlUI* control) {
    m_nativeControls.erase(std::remove(m_nativeControls.begin(), m_nativeControls.end(), control),
                           m_nativeControls.end());
}

std::vector<CControlUI*> CPaintManagerUI::ControlsInOrder() const {
    std::vector<CControlUI*> controls;
    // This pre-order is the tab order that SetNextTabControl and FirstFocus walk.
    ForEachControl(m_root, [&](CControlUI* control) { controls.push_back(control); });
    return controls;
}

std::vector<CControlUI*> CPaintManagerUI::GetOptionGroup(const CDuiString& group) const {
    std::vector<CControlUI*> options;
    // Controls that are not options, or are in another group, are left out; the result is in tree
    // order.
    ForEachControl(m_root, [&](CControlUI* control) {
        auto* option = static_cast<COptionUI*>(control->GetInterface(L"Option"));
        if (option && option->GetGroup() == group) options.push_back(control);
    });
    return options;
}

bool CPaintManagerUI::IsCoveredByLaterControl(const CControlUI* control) const {
    if (!m_root || !control) return false;
    bool passed = false;
    // The control's own rectangle is the area tested.
    return CoveredAfter(m_root, control, control->GetPos(), passed);
}

void CPaintManagerUI::SyncNativeControls() {
    for (CControlUI* control : m_nativeControls) control->SyncNativeWindow();
}

CControlUI* CPaintManagerUI::FindNativeControl(HWND hwnd) const {
    for (CControlUI* control : m_nativeControls) {
        // The first match wins; a window no control owns gives nullptr.
        if (control->GetNativeWindow() == hwnd) return control;
    }
    return nullptr;
}

void CPaintManagerUI::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    // A pending layout runs before anything is drawn.
    if (m_needLayout) UpdateLayout();
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int width = client.right, height = client.bottom;
    // An empty or zero-sized client area skips drawing but still ends the paint.
    if (m_root && width > 0 && height > 0 && !IsRectEmpty(&ps.rcPaint)) {
        // Painted off screen first, then copied in one go: no flicker.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // The negative height makes the bitmap top-down, so its rows match client coordinates.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        UniqueDc memory(CreateCompatibleDC(hdc));
        UniqueBitmap bitmap(CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (memory && bitmap) {
            SelectedObject selected(memory.get(), bitmap.get());
            // Only the dirty rectangle is filled white and painted, and only it is copied.
            CRenderEngine::DrawColor(memory.get(), ps.rcPaint, 0xFFFFFFFF);
            m_root->DoPaint(memory.get(), ps.rcPaint);
            BitBlt(hdc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, memory.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
    }
    EndPaint(m_hwnd, &ps);
}

void CPaintManagerUI::SetHot(CControlUI* control, POINT pt) {
    if (control == m_hot) return;
    // The two chains decide who gets events: controls in both, the common ancestors, get neither.
    std::vector<CControlUI*> before = Ancestry(m_hot), after = Ancestry(control);
    m_hot = control;
    TEventUI event;
    event.ptMouse = pt;
    // Leaves go first, innermost first; then enters, also innermost first. Example: moving from A
    // to its sibling B under P sends A a leave and B an enter, and P nothing.
    for (CControlUI* left : before) {
        if (std::find(after.begin(), after.end(), left) != after.end()) continue;
        event.Type = UIEVENT_MOUSELEAVE;
        event.pSender = left;
        left->DoEvent(event);
    }
    for (CControlUI* entered : after) {
        if (std::find(before.begin(), before.end(), entered) != before.end()) continue;
        event.Type = UIEVENT_MOUSEENTER;
        event.pSender = entered;
        entered->DoEvent(event);
    }
    // The tip follows the new hot control, or goes away when there is none.
    UpdateToolTip();
}

void CPaintManagerUI::ToolTipChanged(const CControlUI* control) {
    // Only the hot control's tip is on screen, so changes to any other are ignored.
    if (control && control == m_hot) UpdateToolTip();
}

void CPaintManagerUI::UpdateToolTip() {
    std::wstring text = m_hot ? m_hot->GetShownToolTip().Str() : std::wstring();
    // No tooltip window is made for an empty text.
    if (!m_toolTip && (text.empty() || !CreateToolTip())) return;
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_hwnd;
    tool.uId = 1;
    if (m_hot) tool.rect = m_hot->GetPos();
    // Deactivated first, so an old tip never shows with a new or empty text.
    SendMessageW(m_toolTip, TTM_ACTIVATE, FALSE, 0);
    if (text.empty()) return;
    m_toolTipText = text;
    tool.lpszText = &m_toolTipText[0];
    SendMessageW(m_toolTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_toolTip, TTM_ACTIVATE, TRUE, 0);
}

LRESULT CPaintManagerUI::OnControlColor(HDC hdc, HWND child) {
    CControlUI* control = FindNativeControl(child);
    // A background colour of 0 counts as unset and gives white; with no control the text is black
    // on white.
    DWORD background = control && control->GetBkColor() ? control->GetBkColor() : 0xFFFFFFFF;
    DWORD text = control ? control->GetTextColor() : 0xFF000000;
    // Colours are stored as 0xAARRGGBB; taking the bytes apart and rebuilding them with RGB drops
    // the alpha and puts red in GDI's low byte.
    COLORREF back = RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
    SetTextColor(hdc, RGB((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
    SetBkColor(hdc, back);
    SetDCBrushColor(hdc, back);
    // The stock DC brush takes the colour set just above, so no brush has to be created or freed.
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

// Returns true when the message is fully handled, with result set. False lets the window procedure
// go on, even where the manager already reacted (WM_SIZE, mouse moves, clicks).
bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!m_hwnd) return false;
    // The signed casts keep negative coordinates, which mouse messages give left of or above the
    // client area.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            // A nonzero result says the background is erased. Paint covers the dirty area anyway,
            // so erasing would only flicker.
            result = 1;
            return true;
        case WM_SIZE:
            NeedUpdate();
            return false;
        case WM_MOUSEMOVE: {
            // Leave tracking is requested once, and again after each WM_MOUSELEAVE.
            if (!m_trackingLeave) {
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hwnd, 0};
                m_trackingLeave = TrackMouseEvent(&track) != FALSE;
            }
            SetHot(FindControl(pt), pt);
            return false;
        }
        case WM_SETFOCUS:
            OnWindowFocus();
            return false;
        case WM_KILLFOCUS:
            if (m_focus) m_focus->Invalidate();
            return false;
        case WM_MOUSELEAVE:
            m_trackingLeave = false;
            // While a control is pressed, it stays hot even with the mouse outside the window.
            if (!m_pushed) SetHot(nullptr, pt);
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            CControlUI* control = FindControl(pt);
            // A click gives a tab stop the focus; elsewhere the window takes it.
            SetFocus(IsTabStop(control) ? control : nullptr);
            // Disabled controls and empty space get no events and no capture.
            if (!control || !control->IsEnabled()) return false;
            m_pushed = control;
            // Capture makes the matching button-up arrive here even when the button is released
            // outside the window.
            SetCapture(m_hwnd);
            TEventUI event;
            event.Type = msg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK;
            event.pSender = control;
            event.ptMouse = pt;
            control->DoEvent(event);
            if (msg == WM_LBUTTONDBLCLK) {
                // A row of a list reports the double click, whatever part of it was hit.
                for (CControlUI* row = control; row && row->GetParent(); row = row->GetParent()) {
                    if (row->GetParent()->GetInterface(L"List")) {
                        SendNotify(row, L"dbclick");
                        break;
                    }
                }
            }
            return false;
        }
        case WM_LBUTTONUP: {
            if (GetCapture() == m_hwnd) ReleaseCapture();
            CControlUI* control = m_pushed;
            m_pushed = nullptr;
            if (!control) return false;
            TEventUI event;
            event.Type = UIEVENT_BUTTONUP;
            event.pSender = control;
            event.ptMouse = pt;
            control->DoEvent(event);
            // Activate fires only when the release is inside the pressed control, so pressing a
            // button and sliding off cancels it.
            if (PtInRect(&control->GetPos(), pt)) control->Activate();
            return false;
        }
        case WM_MOUSEWHEEL: {
            POINT screen = pt;
            // Wheel messages give screen coordinates, unlike the other mouse messages.
            ScreenToClient(m_hwnd, &screen);
            CControlUI* control = FindControl(screen);
            if (!control) return false;
            TEventUI event;
            event.Type = UIEVENT_SCROLLWHEEL;
            event.pSender = control;
            event.ptMouse = screen;
            event.wParam = wParam;
            control->DoEvent(event);
            // The wheel is claimed whenever a control is under it.
            result = 0;
            return true;
        }
        case WM_SETCURSOR: {
            // Only the client area is handled; borders and caption keep their system cursors.
            if (LOWORD(lParam) != HTCLIENT) return false;
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(m_hwnd, &cursor);
            CControlUI* control = FindControl(cursor);
            if (!control || !control->IsHandCursor() || !control->IsEnabled()) return false;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        case WM_COMMAND: {
            // lParam is the child window, and HIWORD(wParam) is its notification code, such as
            // EN_CHANGE.
            CControlUI* control = lParam ? FindNativeControl(reinterpret_cast<HWND>(lParam)) : nullptr;
            if (!control) return false;
            control->OnNativeCommand(HIWORD(wParam));
            result = 0;
            return true;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
            // Colours are set only for native windows of registered controls; other children keep
            // default handling.
            if (!FindNativeControl(reinterpret_cast<HWND>(lParam))) return false;
            result = OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return true;
        case WM_TIMER: {
            // Other timers belong to the program's window and are passed on.
            if (wParam != kAnimationTimer) return false;
            // Areas drawn again note themselves again; with none left the timer stops.
            std::vector<RECT> areas;
            areas.swap(m_animations);
            for (const RECT& area : areas) InvalidateRect(m_hwnd, &area, FALSE);
            if (areas.empty()) {
                KillTimer(m_hwnd, kAnimationTimer);
                m_animationTimer = false;
            }
            result = 0;
            return true;
        }
        case WM_DESTROY: {
            // Controls keep what their windows hold before the child windows are destroyed. A copy
            // is walked because the callbacks may change the list.
            std::vector<CControlUI*> natives = m_nativeControls;
            for (CControlUI* control : natives) control->OnPaintWindowDestroy();
            if (m_toolTip && IsWindow(m_toolTip)) DestroyWindow(m_toolTip);
            m_toolTip = nullptr;
            return false;
        }
        default:
            return false;
    }
}

}  // namespace DuiLib

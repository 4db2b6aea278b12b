#pragma once
// Builds a control tree from a layout file of the skin.
#include "UIDefine.h"

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

class DUILIB_API CDialogBuilder {
public:
    // The root control of the layout, or NULL when the file is missing or not a layout.
    // Window attributes (size, caption, fonts, ...) go to the manager; with a parent the
    // tree is added to it. Unknown tags are offered to the callback.
    CControlUI* Create(LPCTSTR layoutFile, LPCTSTR type = nullptr, IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
    // The same from layout text in memory (UTF-8).
    CControlUI* CreateFromText(const char* xml, size_t length, IDialogBuilderCallback* callback = nullptr,
                               CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
};

}  // namespace DuiLib

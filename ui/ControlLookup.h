#pragma once
// A named control of a window as the kind of control the window expects there.
#include <UIlib.h>

// Null when there is no such control or it is of another kind ("Option", "Combo", ...).
template <class Control>
Control* FindControlAs(DuiLib::CPaintManagerUI& manager, LPCTSTR name, LPCTSTR kind) {
    DuiLib::CControlUI* control = manager.FindControl(name);
    return control ? static_cast<Control*>(control->GetInterface(kind)) : nullptr;
}

#pragma once
// Helpers for controls that host a native child window (library-internal).
#include <windows.h>

namespace DuiLib {

class CControlUI;

namespace native {

// A child of the control's paint window, hidden until the first layout; registered with the
// paint manager so that it is placed, coloured and told its commands. Its focus is the
// control's, and the window's keys (Tab, Enter, Escape) pressed in it go to the paint window
// unless the control takes them.
HWND CreateChild(CControlUI& control, LPCWSTR windowClass, DWORD style);
// Shows it at rc when the control is shown in the tree and nothing painted later covers it;
// hides it otherwise.
void Sync(HWND hwnd, const CControlUI& control, const RECT& rc);
void Destroy(CControlUI& control, HWND& hwnd);

}  // namespace native
}  // namespace DuiLib

#pragma once
// How many GDI objects the process holds, to catch objects that are never released.
#include <windows.h>

namespace uitest {

// GetGuiResources' count, or under Wine (where it answers 0) the used entries of the
// process's GDI handle table.
DWORD GdiObjectCount();

}  // namespace uitest

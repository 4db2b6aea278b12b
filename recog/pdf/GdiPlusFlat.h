#pragma once
// The flat GDI+ interface, which needs these headers before it.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

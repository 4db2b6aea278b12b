#pragma once
// Marks what DuiLib.dll exports (and what its users import).
#ifdef DUILIB_EXPORTS
#define DUILIB_API __declspec(dllexport)
#else
#define DUILIB_API __declspec(dllimport)
#endif

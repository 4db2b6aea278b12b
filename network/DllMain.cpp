#include <windows.h>

// The task list and the router are made and destroyed by the C++ runtime's own start-up and
// shut-down of this module; nothing else happens here.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

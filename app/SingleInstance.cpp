#include "SingleInstance.h"

#include "WindowCatalogue.h"

namespace {

constexpr wchar_t kInstanceMutexName[] = L"KORVELL_OCR_MAIN";
// How often a waiting start looks again for the other instance's window and end.
constexpr DWORD kLookAgainMs = 100;

bool Acquired(DWORD waitResult) { return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED; }

}  // namespace

bool BecomeTheOnlyInstance(DWORD waitMs) {
    // Never closed, and owned by the instance: the mutex is released only when its process ends
    // (an ended owner leaves it abandoned), whatever road the end takes.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kInstanceMutexName);
    if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return true;
    // An instance that shows a window (hidden in the tray, too) runs on; one without a window is
    // starting, and shows it soon, or closing, and ends soon.
    const ULONGLONG end = GetTickCount64() + waitMs;
    for (;;) {
        if (HWND first = FindWindowW(kMainClassName, kMainWindow.title)) {
            ShowWindow(first, SW_SHOWNORMAL);
            SetForegroundWindow(first);
            // A window found in the moment it is destroyed belongs to an instance that closes.
            if (Acquired(WaitForSingleObject(mutex, kLookAgainMs))) return true;
            if (IsWindow(first)) return false;
        }
        if (Acquired(WaitForSingleObject(mutex, kLookAgainMs))) return true;
        if (GetTickCount64() >= end) return false;
    }
}

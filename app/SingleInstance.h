#pragma once
// One running instance of the program per session.
#include <windows.h>

// How long a start waits for an instance that is closing (its recognition run and NetWork's
// worker are each given their bound) before it gives up.
constexpr DWORD kClosingInstanceWaitMs = 30000;

// True when this process is now the one instance: none ran, or the one that ran was closing
// (it had no window any more) and ended within waitMs. False when another instance runs; its
// window has come to the front. The mark stays with the calling thread until the process ends.
bool BecomeTheOnlyInstance(DWORD waitMs);

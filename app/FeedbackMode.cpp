/*
 * Reads the feedback start's arguments from the split command line, sends them as the uninstall
 * feedback, and polls the request's done flag until it is set or the time is up.
 */
#include "FeedbackMode.h"

#include <windows.h>

#include "HttpAction.h"
#include "TextConvert.h"

bool ParseFeedbackArgs(const std::vector<std::wstring>& arguments, FeedbackArgs& feedback) {
    if (arguments.size() < 2 || arguments[1] != L"-unFreedback") return false;
    auto argument = [&arguments](size_t index) { return index < arguments.size() ? arguments[index] : std::wstring(); };
    // Each flag is true when WStringToFloat of its argument is non-zero.
    feedback.convFail = WStringToFloat(argument(2)) != 0;
    feedback.messyCode = WStringToFloat(argument(3)) != 0;
    feedback.notOftenUsed = WStringToFloat(argument(4)) != 0;
    feedback.otherReason = WideToUtf8(argument(5));
    feedback.connect = TextToAnsi(argument(6));
    return true;
}

bool SendFeedbackAndWait(const FeedbackArgs& feedback, unsigned timeoutMs) {
    const RequestFlag done = HttpAction::GetInstance().SendUninstallFeedback(
        feedback.convFail, feedback.messyCode, feedback.notOftenUsed, feedback.otherReason, feedback.connect);
    // Looks every 200 ms, so a 30000 ms bound allows about 150 looks; a flag set after the last
    // look still counts as a timeout.
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done->load()) {
        if (GetTickCount64() >= end) return false;
        Sleep(200);
    }
    return true;
}

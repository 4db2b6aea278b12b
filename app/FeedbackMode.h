#pragma once
// The feedback-only start: "-unFreedback" followed by up to five arguments sends the uninstall
// feedback and ends; nothing else of the program runs.
#include <string>
#include <vector>

struct FeedbackArgs {
    bool convFail = false;
    bool messyCode = false;
    bool notOftenUsed = false;
    std::string otherReason;  // UTF-8
    std::string connect;      // code page 936, as the service takes it
};

// arguments: the command line split, argument 0 the program. False when the command line does
// not ask for the feedback mode; missing arguments count as empty texts.
bool ParseFeedbackArgs(const std::vector<std::wstring>& arguments, FeedbackArgs& feedback);

// Sends the feedback and waits until its request has completed, at most timeoutMs.
// True when it completed in that time.
bool SendFeedbackAndWait(const FeedbackArgs& feedback, unsigned timeoutMs);

#pragma once
// The update check's answer as the main window acts on it.
#include <Http/Response.h>

#include <string>

struct UpgradeAnswer {
    enum Verdict {
        kNewVersion,  // "success" with an installer address
        kUpToDate,    // an answer object without "success"
        kCheckFailed, // no usable answer: the transfer failed or the service answered badly
    };
    Verdict verdict = kCheckFailed;
    std::string url;       // kNewVersion: the installer's address
    std::wstring message;  // kNewVersion: the service's text; kCheckFailed: why, in the program's words
};

// Takes over the response posted with WM_UPGRADE_REPLY (null counts as a failed transfer).
UpgradeAnswer ReadUpgradeAnswer(Http::Response* posted);

/*
 * Builds the request record; each constructor gives the record a fresh flag of its own, starting
 * false.
 */
#include "RequestContext.h"

#include "WebMessages.h"

RequestContext::RequestContext(RequestKind kind) : kind(kind), flag(std::make_shared<std::atomic<bool>>(false)) {}

RequestContext::RequestContext(RequestKind kind, HWND window, UINT answerMessage, LPARAM lParam)
    : RequestContext(kind, window, answerMessage, static_cast<UINT>(-1), lParam) {}

RequestContext::RequestContext(RequestKind kind, HWND window, UINT answerMessage, UINT progressMessage,
                               LPARAM lParam)
    : kind(kind),
      flag(std::make_shared<std::atomic<bool>>(false)),
      window(window),
      answerMessage(answerMessage),
      progressMessage(progressMessage),
      lParam(lParam) {}

RequestContext::~RequestContext() = default;

DownloadContext::DownloadContext(HWND window, LPARAM lParam, UINT progressMessage, const std::wstring& fileName)
    : RequestContext(kDownloadRequest, window, WM_DOWNLOAD_DONE, progressMessage, lParam), fileName(fileName) {}

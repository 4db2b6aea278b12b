#include "UpgradeAnswer.h"

#include "JsonRead.h"
#include "ParseResponse.h"
#include "TextConvert.h"

namespace {

// What the other windows say when the service's answer cannot be used.
const wchar_t* const kBadAnswer = L"服务器异常";
const wchar_t* const kTransferFailed = L"本地网络错误";

}  // namespace

UpgradeAnswer ReadUpgradeAnswer(Http::Response* posted) {
    UpgradeAnswer read;
    PostedAnswer answer(posted);
    if (!answer.Parsed()) {
        read.message = answer.error.empty() ? kTransferFailed : answer.error;
        return read;
    }
    if (!answer.root.isObject()) {
        read.message = kBadAnswer;
        return read;
    }
    if (!answer.Success()) {
        read.verdict = UpgradeAnswer::kUpToDate;
        return read;
    }
    read.url = JsonText(JsonMember(answer.root, "url"));
    if (read.url.empty()) {
        // A new version that cannot be fetched is no answer to offer.
        read.message = kBadAnswer;
        return read;
    }
    read.verdict = UpgradeAnswer::kNewVersion;
    read.message = Utf8ToWide(JsonText(JsonMember(answer.root, "msg")));
    return read;
}

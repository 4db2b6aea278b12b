/*
 * Test helpers that pin the registry values requests read, wait on standin's web log and build the
 * expected query strings.
 */
#include "WebTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "StandinControl.h"

namespace webtest {

namespace {
void SetText(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    // The size counts the terminating null, as REG_SZ data includes it; a failed ASSERT returns
    // only from this helper, so the later writes still run.
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, name, REG_SZ, value.c_str(),
                                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}
}  // namespace

void SetMachineFacts() {
    const wchar_t windowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";
    SetText(windowsKey, L"CurrentVersion", L"6.1");
    SetText(windowsKey, L"ProductName", L"Windows 7 \u65d7\u8230\u7248");
    SetText(L"Software\\Brannox_Zarvo", L"PackageName", L"pkg 1&2");
}

Json::Value WaitForLog(std::size_t count, DWORD timeoutMs) {
    // Polls every 20 ms until the log is an array of at least count entries or the time is up,
    // then returns whatever it last read, so callers must check the size.
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    Json::Value log;
    do {
        log = standin::Log("web");
        if (log.isArray() && log.size() >= count) return log;
        Sleep(20);
    } while (GetTickCount64() < end);
    return log;
}

std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& pair : pairs) {
        if (!query.empty()) query += '&';
        query += pair.first + '=';
        // Values are escaped byte by byte and keys not at all: bytes other than letters, digits
        // and -._~ become %XX in upper-case hex, so a space gives %20 and a UTF-8 byte 0xE4 gives
        // %E4.
        for (unsigned char c : pair.second) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                query += static_cast<char>(c);
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
                query += escaped;
            }
        }
    }
    return query;
}

std::string FileUrl(const std::string& name) { return "http://" + standin::WebHost() + "/files/" + name; }

}  // namespace webtest

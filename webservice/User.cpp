#include "User.h"

#include <windows.h>

#include <cstdio>

#include "FileHandle.h"
#include "JsonRead.h"
#include "SecretText.h"
#include "TextConvert.h"
#include "WholeFile.h"

namespace {

const char kOpenKey[] = "openkey";

// The debugger output of a login.
void TraceUid(const std::string& uid) {
    OutputDebugStringA("userId: ");
    OutputDebugStringA(uid.c_str());
    OutputDebugStringA("\r\n");
}

}  // namespace

std::shared_ptr<User> User::GetInstance() {
    // Never destroyed: NetWork's worker may still apply a configuration while the process ends.
    static const auto* instance = new std::shared_ptr<User>(std::make_shared<User>());
    return *instance;
}

User::User() : folder_(GetUserDataFolder()), file_(folder_ + L"\\Udata") { ReadLocalUserData(); }

User::~User() = default;

void User::ReadLocalUserData() {
    std::string text;
    {
        FileHandle file = OpenFile(file_, L"r");
        if (!file) return;
        text = ReadToEnd(file.get());
    }
    if (text.empty()) return;
    // The values are not printed: the file holds the login secret and personal data.
    std::printf("ReadLocalUserData\xa3\xba\n%u bytes\n", static_cast<unsigned>(text.size()));
    Json::Value parsed;
    if (!ParseJson(text.data(), text.data() + text.size(), parsed, true) || !parsed.isObject()) {
        // A damaged file is emptied; the store starts without a user.
        WriteWholeFile(file_, std::string());
        data_ = Json::Value();
        return;
    }
    const Json::Value& stored = JsonMember(parsed, kOpenKey);
    if (stored.isString()) {
        std::string plain;
        // A key protected for another Windows user cannot be used: the user logs in again.
        parsed[kOpenKey] = RevealSecret(stored.asString(), plain) ? plain : std::string();
    }
    data_.swap(parsed);
}

void User::SaveLocked() {
    Json::Value written = data_;
    const Json::Value& openKey = JsonMember(written, kOpenKey);
    // A key that cannot be protected is not written in the clear.
    if (openKey.isString()) written[kOpenKey] = ProtectSecret(openKey.asString());
    // Line ends as a text-mode stream writes them.
    WriteWholeFile(file_, ToCrLf(Json::writeString(Json::StreamWriterBuilder(), written)));
}

void User::Save() {
    std::lock_guard<std::mutex> guard(lock_);
    SaveLocked();
}

void User::SetValueLocked(const std::string& key, const std::string& value) {
    if (!data_.isObject()) data_ = Json::Value(Json::objectValue);
    data_[key] = value;
    SaveLocked();
}

std::string User::GetValueLocked(const std::string& key) const { return JsonText(JsonMember(data_, key.c_str())); }

void User::SetValue(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> guard(lock_);
    SetValueLocked(key, value);
}

std::string User::GetValue(const std::string& key) const {
    std::lock_guard<std::mutex> guard(lock_);
    return GetValueLocked(key);
}

void User::SetUid(const std::string& uid) {
    SetValue("uid", uid);
    TraceUid(uid);
}

void User::SetUsername(const std::wstring& name) { SetValue("username", WideToUtf8(name)); }
void User::SetOpenKey(const std::string& key) { SetValue(kOpenKey, key); }
void User::SetOpenId(const std::string& id) { SetValue("openid", id); }
void User::SetNickPath(const std::wstring& path) { SetValue("nickpath", WideToUtf8(path)); }
std::string User::GetUid() const { return GetValue("uid"); }
std::wstring User::GetUsername() const { return Utf8ToWide(GetValue("username")); }
std::string User::GetOpenKey() const { return GetValue(kOpenKey); }
std::wstring User::GetNickPath() const { return Utf8ToWide(GetValue("nickpath")); }
std::wstring User::GetFolder() const { return folder_; }

bool User::IsNotLogged() const {
    std::lock_guard<std::mutex> guard(lock_);
    return GetValueLocked(binding_phone_ ? "phone" : kOpenKey).empty();
}

bool User::OpenKeyDiffers(const std::string& key) const { return GetOpenKey() != key; }

void User::Logout() {
    std::lock_guard<std::mutex> guard(lock_);
    if (data_.isObject()) data_.clear();
    SaveLocked();
}

void User::SetUserInfo(const Json::Value& user) {
    std::lock_guard<std::mutex> guard(lock_);
    if (data_.isObject()) data_.clear();
    const std::string uid = JsonText(JsonMember(user, "uid"));
    SetValueLocked("uid", uid);
    // Bytes that are not UTF-8 become U+FFFD: the file stays UTF-8.
    SetValueLocked("username", WideToUtf8(Utf8ToWide(JsonText(JsonMember(user, "username")))));
    SetValueLocked(kOpenKey, JsonText(JsonMember(user, "open_key")));
    SetValueLocked("openid", JsonText(JsonMember(user, "open_id")));
    SetValueLocked("phone", JsonText(JsonMember(user, "phone")));
    TraceUid(uid);
}

void User::ApplyConfig(const Json::Value& result) {
    std::lock_guard<std::mutex> guard(lock_);
    binding_phone_ = JsonBool(JsonMember(result, "binding_phone"));
}

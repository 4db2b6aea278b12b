#pragma once
// The logged-in account, kept in the file "Udata" of the user data folder, and the one setting
// of the web-service configuration it needs. Safe to use from any thread: every operation
// takes the store's lock and hands out copies.
#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>

// <Documents (default path) or C:\ProgramData>\<InternalName>\<OriginalFilename>, created when missing.
std::wstring GetUserDataFolder();

class User {
public:
    // The one store of the process, made on first use (the program entry makes it at start).
    static std::shared_ptr<User> GetInstance();

    // Loads the file of the user data folder.
    User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    virtual ~User();

    void SetValue(const std::string& key, const std::string& value);
    // The member's text; "" when it is absent or not a text.
    std::string GetValue(const std::string& key) const;
    void Save();

    void SetUid(const std::string& uid);
    // Wide, so that no character of the name is lost; UTF-8 in the file.
    void SetUsername(const std::wstring& name);
    void SetOpenKey(const std::string& key);
    void SetOpenId(const std::string& id);
    // Wide, since the user data folder may hold any character; UTF-8 in the file.
    void SetNickPath(const std::wstring& path);
    std::string GetUid() const;
    std::wstring GetUsername() const;
    std::string GetOpenKey() const;
    std::wstring GetNickPath() const;
    std::wstring GetFolder() const;

    // No phone number while the phone is the login identity, otherwise no open key.
    bool IsNotLogged() const;
    bool OpenKeyDiffers(const std::string& key) const;
    void Logout();
    // user: the "result" of a user-information answer; anything but an object counts as empty.
    void SetUserInfo(const Json::Value& user);
    // result: the "result" of a configuration answer.
    void ApplyConfig(const Json::Value& result);

private:
    void ReadLocalUserData();
    void SetValueLocked(const std::string& key, const std::string& value);
    std::string GetValueLocked(const std::string& key) const;
    void SaveLocked();

    mutable std::mutex lock_;
    Json::Value data_;  // plain values; "openkey" is protected only in the file
    const std::wstring folder_;
    const std::wstring file_;
    bool binding_phone_ = true;
};

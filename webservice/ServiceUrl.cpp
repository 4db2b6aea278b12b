/*
 * Builds web-service addresses. It takes six common query pairs (program version, Windows version,
 * package name, machine identifier, stored token and a fixed soft_type), then adds the request's
 * own pairs. The settings are read on every call, so a changed host or token applies to the next
 * address built.
 */
#include "ServiceUrl.h"

#include "NetworkAdapters.h"
#include "ServiceSettings.h"
#include "SystemIdentity.h"
#include "TextConvert.h"
#include "VersionInfoHelp.h"

QueryPair MakeParam(const char* key, const std::string& value) { return QueryPair(key, value); }
QueryPair MakeTypeParam(const char* value) { return QueryPair("type", value); }
QueryPair MakeClassParam(const char* value) { return QueryPair("class", value); }

const std::string& MachineId() {
    // Never destroyed: requests may be built while the process ends.
    static const auto* id = new std::string(GetMacAddress());
    return *id;
}

std::string ProgramVersion() { return WideToUtf8(CVersionInfoHelp::GetInstance()->VersionText()); }

Http::URL::AttribMap BuildCommonParams() {
    Http::URL::AttribMap params;
    params.insert(MakeParam("version", ProgramVersion()));
    params.insert(MakeParam("win_type", GetWindowsVersion()));
    params.insert(MakeParam("packagename", GetPackageName()));
    params.insert(MakeParam("mac_id", MachineId()));
    params.insert(MakeParam("token", ReadServiceSettings().webToken));
    params.insert(MakeParam("soft_type", "22"));
    return params;
}

Http::URL BuildServiceUrl(const std::string& path, const std::vector<QueryPair>& pairs) {
    Http::URL::AttribMap params = BuildCommonParams();
    // Insert keeps a key that is already present, so a request's own "token" or "version" pair is
    // dropped in favour of the common one.
    for (const QueryPair& pair : pairs) params.insert(pair);
    // The host gets a trailing slash, and the path is passed as a separate part.
    return Http::URL(ReadServiceSettings().webHost + "/", path, params);
}

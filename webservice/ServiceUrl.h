#pragma once
// Addresses of the web service: "http://<host>/index.php?" with query pairs, the six common
// pairs added to nearly every request.
#include <Http/Url.h>

#include <string>
#include <utility>
#include <vector>

using QueryPair = std::pair<std::string, std::string>;

QueryPair MakeParam(const char* key, const std::string& value);
QueryPair MakeTypeParam(const char* value);
QueryPair MakeClassParam(const char* value);

// version, win_type, packagename, mac_id, token, soft_type.
Http::URL::AttribMap BuildCommonParams();
// The common pairs and then the request's own, each key once (the first one wins).
Http::URL BuildServiceUrl(const std::string& path, const std::vector<QueryPair>& pairs);

// The machine identifier, looked up once per process.
const std::string& MachineId();
// The file version of the program as "major.minor.build.revision".
std::string ProgramVersion();

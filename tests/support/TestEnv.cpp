#include "TestEnv.h"

#include <cstdlib>

namespace testenv {

std::string Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

static std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring WorkDir() { return Widen(Get("KORVELL_TEST_WORK")); }

std::wstring ArtifactsDir() { return Widen(Get("KORVELL_TEST_ARTIFACTS")); }

}  // namespace testenv

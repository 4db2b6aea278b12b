#pragma once
// What the Wine launcher tells a test program about its run.
#include <string>

namespace testenv {

// Value of an environment variable, or "" when unset.
std::string Get(const char* name);
// The run's own scratch folder (a Windows path), removed after a passing run.
std::wstring WorkDir();
// Where the run may leave files for review (screenshots and the like); "" when none.
std::wstring ArtifactsDir();

}  // namespace testenv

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

// While it lives, the temporary folder of this process (TMP and TEMP) is a folder in WorkDir,
// by default one whose name code page 936 cannot hold (Spanish, German and Korean letters).
class ForeignTempFolder {
public:
    ForeignTempFolder();
    explicit ForeignTempFolder(const std::wstring& name);
    ~ForeignTempFolder();
    ForeignTempFolder(const ForeignTempFolder&) = delete;
    ForeignTempFolder& operator=(const ForeignTempFolder&) = delete;

    // With its trailing backslash, as GetTempPathW gives it.
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    std::wstring oldTmp_, oldTemp_;
};

}  // namespace testenv

// The shipped files as a user receives them: the manifests of the program and the converter,
// everyone's version block, and no debug information in any of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "PeFile.h"
#include "ProgramFolder.h"
#include "TestFiles.h"
#include "VersionInfoHelp.h"
#include "VersionNumbers.h"

namespace {

// These four files are checked for debug information. The version test lists the same four files
// with their own expected names.
const wchar_t* const kShippedFiles[] = {L"Korvell_OCR.exe", L"Quillrun.exe", L"NetWork.dll", L"DuiLib.dll"};

// Deleter that lets unique_ptr free the module loaded by ManifestOf on every return, early ones
// included.
struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer<HMODULE>::type, FreeModule>;

// Deleter that releases the context from CreateActCtxW on each return path of
// CommonControlsAssemblyUnder.
struct ReleaseContext {
    void operator()(HANDLE context) const { ReleaseActCtx(context); }
};
using ActivationContext = std::unique_ptr<void, ReleaseContext>;

// The file's manifest resource; "" without one.
std::string ManifestOf(const std::wstring& path) {
    // Loaded as a data file, so its resources can be read without running the module's code or
    // resolving its imports.
    Module module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return "";
    // Only the manifest under resource id 1 is read. A manifest stored under another id gives an
    // empty string.
    HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    HGLOBAL loaded = found ? LoadResource(module.get(), found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // The resource carries no terminator, so its length comes from SizeofResource. The std::string
    // copies the bytes before the module is freed on return.
    return data ? std::string(static_cast<const char*>(data), SizeofResource(module.get(), found)) : std::string();
}

// The identity of the assembly that serves comctl32.dll under the file's manifest; "" when the
// system refuses the manifest or no assembly of it carries comctl32.dll.
std::wstring CommonControlsAssemblyUnder(const std::wstring& path) {
    // Builds the context from manifest resource 1 of the file, so the check shows what Windows
    // resolves from the manifest rather than only what its text says.
    ACTCTXW request = {};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE created = CreateActCtxW(&request);
    if (created == INVALID_HANDLE_VALUE) return L"";
    ActivationContext context(created);
    ULONG_PTR cookie = 0;
    // Activation is needed only for the section lookup below, which searches the active context.
    // It is undone right after that lookup.
    if (!ActivateActCtx(context.get(), &cookie)) return L"";
    ACTCTX_SECTION_KEYED_DATA found = {};
    found.cbSize = sizeof(found);
    const bool redirected = FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                                     L"comctl32.dll", &found);
    DeactivateActCtx(0, cookie);
    if (!redirected) return L"";
    // The roster index tells which assembly of the context supplied the comctl32.dll redirection.
    DWORD index = found.ulAssemblyRosterIndex;
    SIZE_T size = 0;
    // The first call passes no buffer and only reports the size needed. Its result is ignored, and
    // a size of 0 is treated as failure below.
    QueryActCtxW(0, context.get(), &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !QueryActCtxW(0, context.get(), &index, AssemblyDetailedInformationInActivationContext,
                                   buffer.data(), size, &size))
        return L"";
    const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    // The encoded identity's length is given in bytes, hence the division to count wide
    // characters.
    return std::wstring(assembly->lpAssemblyEncodedAssemblyIdentity,
                        assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
}

// The manifest text is checked for each entry, and Windows is also asked to resolve it. A manifest
// that holds the text but is refused, or that resolves to another comctl32, still fails.
TEST(ShippedFiles, ProgramsAskForCommonControls6AndNameTheirWindowsVersions) {
    const char* const wanted[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\"",
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    // Settings and history beside the program rely on the redirection Windows gives a 32-bit
    // program without an execution level; the layouts are in fixed pixels.
    const char* const unwanted[] = {"requestedExecutionLevel", "requestedPrivileges", "dpiAware", "dpiAwareness"};
    for (const wchar_t* name : {L"Korvell_OCR.exe", L"Quillrun.exe"}) {
        SCOPED_TRACE(testing::Message() << "file " << static_cast<const void*>(name));
        const std::wstring path = GetProgramFolder() + name;
        const std::string manifest = ManifestOf(path);
        ASSERT_FALSE(manifest.empty());
        // Each entry need only appear somewhere in the manifest, in any order. The streamed text
        // names the entry that is missing.
        for (const char* text : wanted) EXPECT_NE(manifest.find(text), std::string::npos) << text;
        for (const char* text : unwanted) EXPECT_EQ(manifest.find(text), std::string::npos) << text;
        // Any version beginning with 6. is accepted, whatever 6.x build the system holds.
        const std::wstring controls = CommonControlsAssemblyUnder(path);
        EXPECT_NE(controls.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos);
        EXPECT_NE(controls.find(L"version=\"6."), std::wstring::npos);
    }
}

// Every file must carry the build's own version numbers, so a file left over from another build
// fails. Only the first file's internal and original names differ from its file name.
TEST(ShippedFiles, EachCarriesTheReleasesVersionBlock) {
    struct Case {
        const wchar_t* file;
        const wchar_t* internalName;
        const wchar_t* originalFilename;
    } cases[] = {
        {L"Korvell_OCR.exe", L"Velmora", L"Brannox"},
        {L"Quillrun.exe", L"Quillrun", L"Quillrun.exe"},
        {L"NetWork.dll", L"NetWork", L"NetWork.dll"},
        {L"DuiLib.dll", L"DuiLib", L"DuiLib.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << static_cast<const void*>(c.file));
        CVersionInfoHelp info;
        // ASSERT ends the whole test at the first file without a loadable version block, since
        // none of the fields below could be read.
        ASSERT_TRUE(info.Load(GetProgramFolder() + c.file));
        EXPECT_EQ(info.major, KORVELL_VERSION_MAJOR);
        EXPECT_EQ(info.minor, KORVELL_VERSION_MINOR);
        EXPECT_EQ(info.build, KORVELL_VERSION_BUILD);
        EXPECT_EQ(info.revision, KORVELL_VERSION_REVISION);
        EXPECT_EQ(info.ProductName, L"KorvellOCR");
        EXPECT_EQ(info.CompanyName, L"Korvell");
        EXPECT_EQ(info.LegalCopyright, L"Copyright (C) Korvell");
        EXPECT_EQ(info.InternalName, c.internalName);
        EXPECT_EQ(info.OriginalFilename, c.originalFilename);
    }
}

// The debug information stays in the build folder; the file names it through .gnu_debuglink.
TEST(ShippedFiles, CarryNoDebugInformation) {
    for (const wchar_t* name : kShippedFiles) {
        SCOPED_TRACE(testing::Message() << "file " << static_cast<const void*>(name));
        testfiles::PeHeaders headers;
        // Only the PE section table is taken from the file's bytes. A file that cannot be parsed
        // ends the test.
        ASSERT_TRUE(testfiles::ReadPeHeaders(testfiles::ReadBytes(GetProgramFolder() + name), headers));
        ASSERT_FALSE(headers.sectionNames.empty());
        bool linked = false;
        for (const std::string& section : headers.sectionNames) {
            // rfind at position 0 tests for a prefix, so any section starting with .debug, such as
            // .debug_info, fails.
            EXPECT_NE(section.rfind(".debug", 0), 0u) << section;
            // A .gnu_debuglink section holds the name and checksum of the separate debug file.
            linked = linked || section == ".gnu_debuglink";
        }
        EXPECT_TRUE(linked);
    }
}

}  // namespace

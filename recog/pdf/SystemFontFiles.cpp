// Font files mapped into memory once for the life of the process. A CJK font file is tens of
// megabytes, and MuPDF would otherwise read it whole for every font of every document that takes
// it; a mapping costs only the pages FreeType touches, shared by every document.
#include <windows.h>

#include <map>
#include <string>

#include "SystemFontList.h"
#include "UniqueHandle.h"

namespace {

struct MappedFile {
    const unsigned char* data;
    size_t size;
};

SRWLOCK mappedFilesLock = SRWLOCK_INIT;

class MappedFilesGuard {
public:
    MappedFilesGuard() { AcquireSRWLockExclusive(&mappedFilesLock); }
    ~MappedFilesGuard() { ReleaseSRWLockExclusive(&mappedFilesLock); }
    MappedFilesGuard(const MappedFilesGuard&) = delete;
    MappedFilesGuard& operator=(const MappedFilesGuard&) = delete;
};

// Never freed nor unmapped: a recognition worker may still be drawing while the process ends.
std::map<std::string, MappedFile>& MappedFiles() {
    static auto* files = new std::map<std::string, MappedFile>();
    return *files;
}

MappedFile MapWholeFile(const std::string& utf8Path) {
    const MappedFile none = {nullptr, 0};
    wchar_t path[SYSTEM_FONT_PATH_SIZE];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path.c_str(), -1, path, SYSTEM_FONT_PATH_SIZE) == 0) {
        return none;
    }
    UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        static_cast<unsigned long long>(size.QuadPart) > static_cast<size_t>(-1) / 2) {
        return none;
    }
    UniqueHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return none;
    // The view keeps the mapping alive after both handles are closed.
    const void* view = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (!view) return none;
    return MappedFile{static_cast<const unsigned char*>(view), static_cast<size_t>(size.QuadPart)};
}

}  // namespace

extern "C" const unsigned char* map_system_font_file(const char* utf8Path, size_t* size) {
    // Called from C: nothing may throw past here.
    try {
        MappedFilesGuard guard;
        auto& files = MappedFiles();
        auto found = files.find(utf8Path);
        if (found == files.end()) {
            const MappedFile mapped = MapWholeFile(utf8Path);
            if (!mapped.data) return nullptr;
            found = files.emplace(utf8Path, mapped).first;
        }
        *size = found->second.size;
        return found->second.data;
    } catch (...) {
        return nullptr;
    }
}

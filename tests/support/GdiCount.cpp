#include "GdiCount.h"

#include <winternl.h>

#include <algorithm>

namespace uitest {
namespace {

// GetGuiResources answers 0 under Wine: count the used entries of the process's GDI handle
// table instead (the table the PEB points to). The entries have one layout for both pointer
// sizes; the PEB field that points to them does not.
DWORD GdiTableCount() {
    struct Entry {
        ULONGLONG object;
        ULONG owner;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        ULONGLONG user;
    };
    static_assert(sizeof(Entry) == 24, "GDI handle entry");
    PROCESS_BASIC_INFORMATION basic = {};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) {
        return 0;
    }
    const BYTE* peb = reinterpret_cast<const BYTE*>(basic.PebBaseAddress);
    const size_t tableField = sizeof(void*) == 8 ? 0xF8 : 0x94;
    const Entry* table = *reinterpret_cast<const Entry* const*>(peb + tableField);
    MEMORY_BASIC_INFORMATION region = {};
    if (!table || !VirtualQuery(table, &region, sizeof(region)) || region.State != MEM_COMMIT) return 0;
    const SIZE_T readable = reinterpret_cast<const BYTE*>(region.BaseAddress) + region.RegionSize -
                            reinterpret_cast<const BYTE*>(table);
    const size_t entries = std::min<size_t>(0x10000, readable / sizeof(Entry));
    DWORD used = 0;
    for (size_t i = 0; i < entries; ++i) used += table[i].type != 0 ? 1 : 0;
    return used;
}

}  // namespace

DWORD GdiObjectCount() {
    DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return count ? count : GdiTableCount();
}

}  // namespace uitest

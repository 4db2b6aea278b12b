#include "NetworkAdapters.h"

// winsock2 before windows.h, as iphlpapi wants it.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Registry.h"
#include "TextConvert.h"

namespace {

constexpr int kPhysicalAdapter = 0x4;  // NCF_PHYSICAL
constexpr int kWirelessType = 71;      // IF_TYPE_IEEE80211
constexpr ULONG kFirstBufferSize = 15000;
constexpr int kMostListingCalls = 3;
const wchar_t kAdapterClassKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// A characteristics value that was not found has every bit set, and so counts as physical.
bool IsPhysical(const AdapterRecord& adapter) { return (adapter.characteristics & kPhysicalAdapter) != 0; }

bool FindFirst(const std::vector<AdapterRecord>& adapters, bool (*wanted)(const AdapterRecord&), std::string& mac) {
    for (const AdapterRecord& adapter : adapters) {
        if (adapter.addressLength == 6 && wanted(adapter)) {
            mac = adapter.mac;
            return true;
        }
    }
    return false;
}

std::string ErrorText(int step) {
    char text[32] = {};
    std::snprintf(text, sizeof(text), ":%d:%d", step, 1);
    return text;
}

struct HeapFree_ {
    void operator()(void* block) const { HeapFree(GetProcessHeap(), 0, block); }
};

std::string WideToAcp(const wchar_t* text) {
    if (!text || !*text) return std::string();
    int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &result[0], length, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(length - 1));
    return result;
}

}  // namespace

std::string FormatMac(const unsigned char* address, unsigned length) {
    if (length != 6 && length != 8) return std::string();
    std::string mac;
    char pair[4] = {};
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof(pair), i == 0 ? "%02X" : "-%02X", address[i]);
        mac += pair;
    }
    return mac;
}

bool FindWiredAdapterMac(const std::vector<AdapterRecord>& adapters, std::string& mac) {
    return FindFirst(
        adapters, [](const AdapterRecord& a) { return IsPhysical(a) && a.ifType != kWirelessType; }, mac);
}

bool FindWirelessAdapterMac(const std::vector<AdapterRecord>& adapters, std::string& mac) {
    return FindFirst(
        adapters, [](const AdapterRecord& a) { return IsPhysical(a) && a.ifType == kWirelessType; }, mac);
}

std::string ChooseMachineMac(const std::vector<AdapterRecord>& adapters) {
    std::string mac;
    if (FindWiredAdapterMac(adapters, mac) || FindWirelessAdapterMac(adapters, mac)) return mac;
    FindFirst(adapters, [](const AdapterRecord&) { return true; }, mac);
    return mac;
}

std::string GetMacAddress() {
    std::vector<AdapterRecord> adapters;
    std::string error = EnumAdapters(adapters);
    if (!error.empty()) return error;
    return ChooseMachineMac(adapters);
}

int GetAdapterCharacteristics(const std::string& adapterName) {
    Registry classKey;
    if (!classKey.Open(kAdapterClassKey)) return -1;
    DWORD count = 0;
    if (!classKey.SubkeyCount(count)) count = 100;
    for (DWORD i = 0; i < count; ++i) {
        wchar_t number[16] = {};
        swprintf(number, 16, L"%04u", static_cast<unsigned>(i));
        Registry entry;
        if (!entry.Open(std::wstring(kAdapterClassKey) + L"\\" + number)) continue;
        std::wstring instanceId;
        DWORD characteristics = 0;
        if (entry.ReadText(L"NetCfgInstanceId", MAX_PATH - 1, instanceId) &&
            _wcsicmp(instanceId.c_str(), AnsiToWide(adapterName).c_str()) == 0 &&
            entry.ReadDword(L"Characteristics", characteristics))
            return static_cast<int>(characteristics);
    }
    return -1;
}

std::string EnumAdapters(std::vector<AdapterRecord>& adapters) {
    adapters.clear();
    std::unique_ptr<void, HeapFree_> buffer;
    ULONG size = kFirstBufferSize;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int call = 0; call < kMostListingCalls && result == ERROR_BUFFER_OVERFLOW; ++call) {
        buffer.reset(HeapAlloc(GetProcessHeap(), 0, size));
        if (!buffer) break;
        result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr,
                                      static_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    }
    if (!buffer || result != NO_ERROR) {
        adapters.clear();
        return EnumAdaptersInfo(adapters);
    }
    for (auto* adapter = static_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()); adapter; adapter = adapter->Next) {
        if (!adapter->AdapterName || !*adapter->AdapterName) continue;
        AdapterRecord record;
        record.characteristics = GetAdapterCharacteristics(adapter->AdapterName);
        record.mac = FormatMac(adapter->PhysicalAddress, adapter->PhysicalAddressLength);
        record.description = WideToAcp(adapter->Description);
        record.ifType = static_cast<int>(adapter->IfType);
        record.addressLength = static_cast<int>(adapter->PhysicalAddressLength);
        adapters.push_back(record);
    }
    return std::string();
}

std::string EnumAdaptersInfo(std::vector<AdapterRecord>& adapters) {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) return ErrorText(3);
    std::unique_ptr<void, decltype(&std::free)> buffer(std::malloc(size), &std::free);
    if (!buffer) return ErrorText(4);
    auto* first = static_cast<IP_ADAPTER_INFO*>(buffer.get());
    if (GetAdaptersInfo(first, &size) != NO_ERROR) return ErrorText(5);
    for (IP_ADAPTER_INFO* adapter = first; adapter; adapter = adapter->Next) {
        const unsigned length = adapter->AddressLength;
        if (length < 6 || length > 8) continue;
        if (std::strcmp(adapter->IpAddressList.IpAddress.String, "0.0.0.0") == 0) continue;
        if (!adapter->AdapterName[0]) continue;
        AdapterRecord record;
        record.description = adapter->Description;
        record.characteristics = GetAdapterCharacteristics(adapter->AdapterName);
        record.ifType = static_cast<int>(adapter->Type);
        record.addressLength = static_cast<int>(length);
        // The address array holds 8 bytes: a 7-byte address is written with its spare byte.
        record.mac = FormatMac(adapter->Address, length == 6 ? 6 : 8);
        adapters.push_back(record);
    }
    return std::string();
}

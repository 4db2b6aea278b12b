#pragma once
// The network adapter whose address identifies this machine to the web service.
#include <string>
#include <vector>

struct AdapterRecord {
    std::string mac;          // "XX-XX-XX-XX-XX-XX" (6 bytes) or 8 pairs (7 or 8 bytes); "" otherwise
    std::string description;  // ANSI code page
    int characteristics = -1; // "Characteristics" of the adapter class entry, -1 when not found
    int ifType = 0;           // 71: wireless (IF_TYPE_IEEE80211)
    int addressLength = 0;    // bytes of the physical address
};

// The address chosen as the machine identifier, "" when no adapter has a 6-byte address,
// or the error text of the adapter listing.
std::string GetMacAddress();

// The choice alone, over a given list: a physical wired adapter, else a physical wireless one,
// else any adapter with a 6-byte address; "" when none.
std::string ChooseMachineMac(const std::vector<AdapterRecord>& adapters);
bool FindWiredAdapterMac(const std::vector<AdapterRecord>& adapters, std::string& mac);
bool FindWirelessAdapterMac(const std::vector<AdapterRecord>& adapters, std::string& mac);

// Fill the list from GetAdaptersAddresses, or from GetAdaptersInfo when that gives none;
// the result is an error text, "" on success.
std::string EnumAdapters(std::vector<AdapterRecord>& adapters);
std::string EnumAdaptersInfo(std::vector<AdapterRecord>& adapters);

// "Characteristics" of the adapter's entry under the network adapter class key, -1 when none.
int GetAdapterCharacteristics(const std::string& adapterName);

// "XX-XX-..." of a physical address: 6 pairs for 6 bytes, 8 pairs for 8 bytes, "" otherwise.
std::string FormatMac(const unsigned char* address, unsigned length);

// winsock2.h must come before windows.h, which iphlpapi.h brings in.
#include <winsock2.h>

#include <iphlpapi.h>

#include <vector>

#include "crash/report/win32/system_facts.h"

namespace tessalo {
namespace {

// Reads only the head of the address list, so any further addresses on the adapter are not
// reported.
std::string FirstAddress(const IP_ADDR_STRING& list) {
  return list.IpAddress.String;
}

// The adapter's DNS servers, first and second, or empty.
void ReadDnsServers(ULONG index, TNetworkAdapter& adapter) {
  // Asks for the size first. Any failure leaves both DNS fields empty.
  ULONG size = 0;
  if (GetPerAdapterInfo(index, nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) {
    return;
  }
  std::vector<BYTE> buffer(size);
  auto* info = reinterpret_cast<IP_PER_ADAPTER_INFO*>(buffer.data());
  if (GetPerAdapterInfo(index, info, &size) != ERROR_SUCCESS) {
    return;
  }
  const IP_ADDR_STRING* server = &info->DnsServerList;
  adapter.dns1 = server->IpAddress.String;
  // Only the first two servers of the list are kept.
  if (server->Next != nullptr) {
    adapter.dns2 = server->Next->IpAddress.String;
  }
}

}  // namespace

// Uses the size-then-read pattern: the first call must fail with ERROR_BUFFER_OVERFLOW and report
// a size, otherwise there is nothing to list and the result is empty. Adapters keep the order of
// the system's list.
std::vector<TNetworkAdapter> ReadNetworkAdapters() {
  ULONG size = 0;
  if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) {
    return {};
  }
  std::vector<BYTE> buffer(size);
  auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (GetAdaptersInfo(first, &size) != ERROR_SUCCESS) {
    return {};
  }
  std::vector<TNetworkAdapter> adapters;
  for (const IP_ADAPTER_INFO* info = first; info != nullptr; info = info->Next) {
    TNetworkAdapter adapter;
    adapter.ipAddress = FirstAddress(info->IpAddressList);
    // This is the mask of the first address, so it pairs with ipAddress.
    adapter.subnetMask = info->IpAddressList.IpMask.String;
    adapter.gateway = FirstAddress(info->GatewayList);
    adapter.dhcp = info->DhcpEnabled != 0;
    ReadDnsServers(info->Index, adapter);
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

}  // namespace tessalo

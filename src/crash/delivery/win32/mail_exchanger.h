#pragma once
// Finding a domain's mail exchanger by asking DNS servers for its MX records.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

struct TDnsServer {
  std::string address;  // dotted IPv4
  uint16_t port = 53;
};

// The servers the system is configured with, then one public server as a last resort.
std::vector<TDnsServer> SystemDnsServers();

// The exchange host of the address's domain; raises EFaultSocketError
// "Cannot resolve the "<domain>" MX record." when no server gives one.
std::string ResolveMailExchanger(const std::string& address, uint32_t timeoutMs,
                                 const std::vector<TDnsServer>& servers);

}  // namespace tessalo

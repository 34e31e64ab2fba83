/*
 * Collects DNS servers from the system's network settings, adds one fixed public server at the
 * end, and asks them in turn for the MX record of an address's domain. SystemDnsServers builds the
 * list that ResolveMailExchanger walks. ResolveMailExchanger sends one UDP query per try through
 * the fault socket and returns the first exchange host any server gives. It tries each server up
 * to three times.
 */
#include "crash/delivery/win32/mail_exchanger.h"

#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <vector>

#include "crash/delivery/dns_mx.h"
#include "crash/delivery/recipient_list.h"
#include "crash/delivery/win32/client_socket.h"

namespace tessalo {
namespace {

constexpr char kPublicDnsServer[] = "9.9.9.9";
constexpr int kTriesPerServer = 3;

// Strips trailing spaces and control characters, then leading spaces and tabs, so an all-blank
// entry becomes empty and is skipped.
std::string Trimmed(const char* text) {
  std::string value(text);
  while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ') {
    value.pop_back();
  }
  size_t first = value.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : value.substr(first);
}

}  // namespace

std::vector<TDnsServer> SystemDnsServers() {
  std::vector<TDnsServer> servers;
  ULONG size = 0;
  // The first call, with no buffer, only reports the size needed; the second fills the buffer.
  if (GetNetworkParams(nullptr, &size) == ERROR_BUFFER_OVERFLOW && size > 0) {
    std::vector<unsigned char> buffer(size);
    auto* info = reinterpret_cast<FIXED_INFO*>(buffer.data());
    if (GetNetworkParams(info, &size) == ERROR_SUCCESS) {
      for (IP_ADDR_STRING* entry = &info->DnsServerList; entry != nullptr; entry = entry->Next) {
        std::string address = Trimmed(entry->IpAddress.String);
        if (!address.empty() && address != "0.0.0.0") {
          servers.push_back({address, 53});
        }
      }
    }
  }
  servers.push_back({kPublicDnsServer, 53});
  return servers;
}

std::string ResolveMailExchanger(const std::string& address, uint32_t timeoutMs,
                                 const std::vector<TDnsServer>& servers) {
  const std::string domain = DomainOf(address);
  // With 30000 ms, each try waits (30000 + 150) / 3 = 10050 ms, plus 100 ms more per retry: 10050,
  // 10150 and 10250.
  const uint32_t perTry = (timeoutMs + 150) / 3;
  const std::string query = BuildMxQuery(domain);
  for (const TDnsServer& server : servers) {
    for (int attempt = 0; attempt < kTriesPerServer; ++attempt) {
      try {
        TFaultClientSocket socket(server.address, attempt * 100 + perTry,
                                  TFaultClientSocket::skDatagram, server.port);
        socket.Connect();
        socket.SendText(query);
        std::string answer = socket.ReceiveWithin(socket.Timeout());
        if (std::optional<std::string> exchange = ReadMxAnswer(answer)) {
          return *exchange;
        }
        if (!answer.empty()) {
          break;  // this server answered, but not with an exchanger: asking again won't help
        }
      } catch (const EFaultSocketError&) {
        // An unreachable server: the next try or server may answer.
      }
    }
  }
  throw EFaultSocketError("Cannot resolve the \"" + domain + "\" MX record.");
}

}  // namespace tessalo

#pragma once
// Sending a report as an e-mail over SMTP: through a configured server, or directly to
// each recipient's mail exchanger.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/delivery/win32/mail_exchanger.h"

namespace tessalo {

class TSendProgress;

struct TReportFile {
  std::string path;         // full path; a missing file is left out
  std::string displayName;  // the name the receiver sees
};

struct TSmtpSendRequest {
  bool direct = false;  // to each recipient's mail exchanger, without user and password
  std::string from;     // an address, or a whole From value with a display name
  std::string server;
  uint16_t port = 25;
  std::string user;
  std::string password;
  std::string recipients;  // separated by "," or ";"
  std::string subject;     // %NAME% references are expanded
  std::string body;        // likewise
  std::vector<TReportFile> files;
  uint32_t timeoutMs = 30000;          // for every reply
  uint16_t directPort = 25;            // the exchangers' port
  std::vector<TDnsServer> dnsServers;  // empty: the system's
};

struct TSmtpSendResult {
  bool sent = false;      // at least one recipient took the message
  std::string errorText;  // every failure, recipient by recipient
};

// Never raises. Progress texts: 112 looking up an exchanger, 114 connecting,
// 115 greeting and signing in, 116 sending.
TSmtpSendResult SendReportBySmtp(const TSmtpSendRequest& request, TSendProgress* progress);

}  // namespace tessalo

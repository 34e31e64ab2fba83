/*
 * Builds one mail message from the request, then delivers it to each recipient over a separate
 * SMTP connection. Each connection goes through the configured server or, in direct mode, the
 * recipient domain's mail exchanger found by DNS. The display name, date, expanded subject and
 * body, and attachments are prepared once and shared. Each connection only sets its recipient and
 * a fresh Message-ID. Failures are collected per recipient, so one refusing recipient does not
 * stop the rest.
 */
#include "crash/delivery/win32/smtp_sender.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "crash/delivery/codecs/base64.h"
#include "crash/delivery/mail_message.h"
#include "crash/delivery/recipient_list.h"
#include "crash/delivery/smtp_reply.h"
#include "crash/delivery/win32/smtp_client.h"
#include "crash/dialogs/win32/report_dialogs.h"
#include "crash/options/win32/win32_environment.h"

namespace tessalo {
namespace {

constexpr char kMessageIdDomain[] = "tessalo.invalid";

void Report(TSendProgress* progress, int textIndex) {
  if (progress != nullptr) {
    progress->Status(textIndex);
  }
}

// One byte is held back from size so the zeroed array keeps a terminator; a missing value or one
// that does not fit gives an empty string.
std::string RegistryText(HKEY root, const char* path, const char* name) {
  char value[256] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(root, path, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

// Uses the registered owner, else the logged-on user name, else an empty name.
std::string DisplayName() {
  std::string owner = RegistryText(
      HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner");
  // Newer systems fill in the maker's name when the owner was never asked.
  if (!owner.empty() && owner != "Microsoft") {
    return owner;
  }
  char user[257] = {};
  DWORD size = sizeof user;
  return GetUserNameA(user, &size) ? user : "";
}

std::string LocalHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name) != 0 || name[0] == '\0') {
    return "localhost";
  }
  return name;
}

// Whole seconds since the FILETIME epoch; only the difference of two results is used.
int64_t FileTimeSeconds(const SYSTEMTIME& time) {
  FILETIME fileTime;
  SystemTimeToFileTime(&time, &fileTime);
  ULARGE_INTEGER value{{fileTime.dwLowDateTime, fileTime.dwHighDateTime}};
  return static_cast<int64_t>(value.QuadPart / 10000000ULL);
}

TMailDate Now() {
  SYSTEMTIME local, utc;
  GetLocalTime(&local);
  GetSystemTime(&utc);
  TMailDate date;
  date.year = local.wYear;
  date.month = local.wMonth;
  date.day = local.wDay;
  date.weekDay = local.wDayOfWeek;
  date.hour = local.wHour;
  date.minute = local.wMinute;
  date.second = local.wSecond;
  // Rounded to whole minutes first: the two clocks are read a moment apart.
  int64_t minutes = (FileTimeSeconds(local) - FileTimeSeconds(utc) + 30) / 60;
  date.utcOffsetHours = static_cast<int>(minutes / 60);
  return date;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  bytes = content.str();
  return !file.bad();
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Files with a blank path, or that cannot be read, are dropped without an error; the rest keep
// their display name.
std::vector<TMailAttachment> ReadAttachments(const std::vector<TReportFile>& files) {
  std::vector<TMailAttachment> attachments;
  for (const TReportFile& file : files) {
    std::string path = Trimmed(file.path);
    TMailAttachment attachment;
    if (path.empty() || !ReadWholeFile(path, attachment.bytes)) {
      continue;
    }
    attachment.name = file.displayName;
    attachments.push_back(std::move(attachment));
  }
  return attachments;
}

struct TOneMessage {
  std::string server;
  uint16_t port;
  std::string user;
  std::string password;
  std::string recipient;
};

void SendOneMessage(const TSmtpSendRequest& request, const TOneMessage& one,
                    const TMailMessage& prepared, TSendProgress* progress) {
  Report(progress, 114);
  TFaultClientSMTP client(one.server, request.timeoutMs, one.port);
  client.Connect();
  Report(progress, 115);
  const std::string hostName = LocalHostName();
  // Without credentials a plain HELO is sent and TLS is never started. With credentials, EHLO
  // lists the extensions. If STARTTLS is offered, the line is wrapped in TLS and EHLO is asked
  // again over it.
  if (one.user.empty() && one.password.empty()) {
    client.Command("HELO " + hostName, {250});
  } else {
    client.Command("EHLO " + hostName, {250});
    if (OffersExtension(client.LastReply(), "STARTTLS")) {
      client.Command("STARTTLS", {220});
      client.StartTls(one.server);
      client.Command("EHLO " + hostName, {250});
    }
  }
  client.Command("RSET", {250});
  if (!one.user.empty() || !one.password.empty()) {
    // A server that does not know AUTH LOGIN (500, 502) takes the message without it.
    client.Command("AUTH LOGIN", {334, 500, 502});
    // Only a 334 prompt leads to sending the user name, and only another 334 to the password; both
    // go base64-encoded and are logged as ***.
    if (ReplyCode(client.LastReply()) == 334) {
      client.Command(Base64Text(one.user), {334, 500, 502}, true);
      if (ReplyCode(client.LastReply()) == 334) {
        client.Command(Base64Text(one.password), {235, 500, 502}, true);
      }
    }
  }
  const std::string envelopeSender = EnvelopeSenderOf(prepared.fromHeader);
  client.Command("MAIL FROM:<" + envelopeSender + ">", {250});
  Report(progress, 116);
  TMailMessage message = prepared;
  message.recipient = one.recipient;
  // The ID is the millisecond tick count, so messages to successive recipients normally get
  // different IDs.
  message.messageId = std::to_string(GetTickCount64()) + "@" + kMessageIdDomain;
  const std::string data = ComposeMailMessage(message);
  client.Command("RCPT TO:<" + one.recipient + ">", {250, 251});
  client.Command("DATA", {354});
  // The message may be long: the log keeps its size, not its text.
  client.SendText(data + "\r\n");
  client.AppendToLog("(message of " + std::to_string(data.size()) + " bytes)\r\n");
  // The data went through SendText rather than Command, so its reply is awaited and checked here.
  if (!client.ExpectReply({250})) {
    throw EFaultSocketError(client.SocketLog());
  }
  try {
    client.Command("QUIT", {221});
  } catch (const EFaultSocketError&) {
    // The message is accepted; a server that drops the line at QUIT changes nothing.
  }
}

}  // namespace

TSmtpSendResult SendReportBySmtp(const TSmtpSendRequest& request, TSendProgress* progress) {
  TSmtpSendResult result;
  try {
    const TEnvironmentSource environment = Win32Environment();
    TMailMessage prepared;
    prepared.date = Now();
    prepared.fromHeader = FromHeaderOf(request.from, DisplayName());
    prepared.subject = ExpandEnvironmentReferences(request.subject, environment);
    prepared.body = ExpandEnvironmentReferences(request.body, environment);
    prepared.attachments = ReadAttachments(request.files);
    // Servers given in the request replace the system list entirely, including its public last
    // resort.
    const std::vector<TDnsServer> dnsServers =
        request.dnsServers.empty() ? SystemDnsServers() : request.dnsServers;
    for (const std::string& recipient : SplitRecipients(request.recipients)) {
      TOneMessage one{request.server, request.port, request.user, request.password, recipient};
      try {
        // Direct mode asks the recipient's own exchanger on directPort, with a fixed 30 s lookup
        // budget. It drops the credentials, so HELO is used and AUTH is skipped.
        if (request.direct) {
          Report(progress, 112);
          one.server = ResolveMailExchanger(recipient, 30000, dnsServers);
          one.port = request.directPort;
          one.user.clear();
          one.password.clear();
        }
        SendOneMessage(request, one, prepared, progress);
        // Becomes true at the first recipient that accepts and stays true when later ones fail.
        result.sent = true;
      } catch (const std::exception& error) {
        // Errors from several recipients are joined with CRLF, in recipient order.
        if (!result.errorText.empty()) {
          result.errorText += "\r\n";
        }
        result.errorText += error.what();
      }
    }
  } catch (const std::exception& error) {
    // Failures outside the per-recipient block, such as while preparing the message or listing DNS
    // servers, are added here.
    result.errorText += error.what();
  }
  return result;
}

}  // namespace tessalo

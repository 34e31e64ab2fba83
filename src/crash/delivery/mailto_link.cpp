/*
 * Builds a mailto link from recipients, subject and body and puts it into a registered command
 * line in place of its "%1" placeholders.
 */
#include "crash/delivery/mailto_link.h"

namespace tessalo {

std::string MailtoEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // A blank becomes "%20" and "." becomes "%2E".
    bool plain = byte >= 128 || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                 (c >= 'a' && c <= 'z');
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string MailtoLink(std::string_view recipients, std::string_view subject,
                       std::string_view body) {
  // Recipients go into the link as given, without encoding.
  return "mailto:" + std::string(recipients) + "?Subject=" + MailtoEncode(subject) +
         "&Body=" + MailtoEncode(body);
}

std::string MailtoCommandLine(std::string_view registeredCommand, std::string_view link) {
  std::string command;
  size_t at = 0;
  while (true) {
    // The search runs over registeredCommand, not the growing result, so a "%1" inside the link is
    // never replaced: "mail \"%1\"" gives mail "mailto:...".
    size_t found = registeredCommand.find("%1", at);
    if (found == std::string_view::npos) {
      break;
    }
    command.append(registeredCommand.substr(at, found - at));
    command.append(link);
    at = found + 2;
  }
  command.append(registeredCommand.substr(at));
  return command;
}

}  // namespace tessalo

#pragma once
// The "mailto:" link handed to the program registered for mail links.

#include <string>
#include <string_view>

namespace tessalo {

// "-", ASCII letters and digits and every byte from 128 up stay; any other byte becomes
// "%" and two upper-case hex digits.
std::string MailtoEncode(std::string_view text);

// "mailto:" + recipients + "?Subject=" + encoded subject + "&Body=" + encoded body.
std::string MailtoLink(std::string_view recipients, std::string_view subject,
                       std::string_view body);

// The registered command with every "%1" replaced by the link.
std::string MailtoCommandLine(std::string_view registeredCommand, std::string_view link);

}  // namespace tessalo

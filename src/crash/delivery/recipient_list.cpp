/*
 * Splits the typed recipient text into addresses and takes the domain of one address.
 */
#include "crash/delivery/recipient_list.h"

namespace tessalo {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::vector<std::string> SplitRecipients(std::string_view text) {
  std::vector<std::string> recipients;
  size_t start = 0;
  // Using <= also reads the piece after the last separator: "a@x; ;b@y," gives a@x and b@y, and an
  // empty text gives none.
  while (start <= text.size()) {
    size_t end = text.find_first_of(",;", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view address = Trimmed(text.substr(start, end - start));
    if (!address.empty()) {
      recipients.emplace_back(address);
    }
    start = end + 1;
  }
  return recipients;
}

std::string DomainOf(std::string_view address) {
  // The last "@" counts, so "a@b@c" gives "c".
  size_t at = address.rfind('@');
  return std::string(at == std::string_view::npos ? address : address.substr(at + 1));
}

}  // namespace tessalo

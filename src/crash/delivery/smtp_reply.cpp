/*
 * Reads SMTP server replies: their numeric code, whether the bytes received so far hold a whole
 * reply, and whether an EHLO reply lists an extension.
 */
#include "crash/delivery/smtp_reply.h"

#include <cctype>

namespace tessalo {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ReplyCode(std::string_view reply) {
  int code = -1;
  // At most nine digits are read, which keeps the value inside int: "250-ok" gives 250.
  for (size_t i = 0; i < reply.size() && i < 9 && IsDigit(reply[i]); ++i) {
    code = (code < 0 ? 0 : code * 10) + (reply[i] - '0');
  }
  return code;
}

bool IsCompleteReply(std::string_view received) {
  if (received.size() < 2 || received.substr(received.size() - 2) != "\r\n") {
    return false;
  }
  std::string_view rest = received.substr(0, received.size() - 2);
  // The last line is the text after the final LF before the closing CRLF: "250-a\r\n250 b\r\n"
  // ends with "250 b" and is complete, as is a line under four characters.
  size_t lineStart = rest.rfind('\n');
  std::string_view last = rest.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
  return last.size() < 4 || last[3] != '-';
}

bool OffersExtension(std::string_view ehloReply, std::string_view keyword) {
  size_t start = 0;
  while (start < ehloReply.size()) {
    size_t end = ehloReply.find('\n', start);
    if (end == std::string_view::npos) {
      end = ehloReply.size();
    }
    std::string_view line = ehloReply.substr(start, end - start);
    // Code and separator are skipped; the keyword runs to a blank or CR, so "250-STARTTLS\r\n"
    // names STARTTLS.
    if (line.size() > 4) {
      std::string_view word = line.substr(4);
      size_t wordEnd = word.find_first_of(" \r");
      if (SameLetters(word.substr(0, wordEnd), keyword)) {
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}

}  // namespace tessalo

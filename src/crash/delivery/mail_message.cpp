/*
 * Builds the text of a report e-mail for the SMTP DATA phase from a TMailMessage.
 * ComposeMailMessage writes the headers, sending sender, subject and recipient through
 * HeaderValue, then a plain-text part and one Base64 part per attachment, each opened by the
 * boundary line. The whole text is dot-stuffed last, and the lone "." that ends the data is added
 * after stuffing so it is not doubled.
 */
#include "crash/delivery/mail_message.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "crash/delivery/codecs/base64.h"

namespace tessalo {
namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr size_t kBase64LineLength = 80;

// Formats whole hours as a four-digit zone: 1 gives "+1", padded to "+01", then "+0100"; -5 gives
// "-0500"; 10 gives "+1000".
std::string ZoneText(int offsetHours) {
  std::string zone = std::to_string(offsetHours);
  if (offsetHours >= 0) {
    zone.insert(0, "+");
  }
  if (zone.size() == 2) {
    zone.insert(1, "0");
  }
  return zone + "00";
}

// The boundary with "--" in front opens each part; with "--" after it as well, it closes the
// message.
std::string Boundary() {
  return std::string("--") + kMailBoundary;
}

}  // namespace

std::string MailDateText(const TMailDate& date) {
  char text[96];
  // weekDay % 7 and (month + 11) % 12 turn the fields into array indexes; month 1 gives 12 % 12 =
  // 0, "Jan".
  std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %s", kDays[date.weekDay % 7],
                date.day, kMonths[(date.month + 11) % 12], date.year, date.hour, date.minute,
                date.second, ZoneText(date.utcOffsetHours).c_str());
  return text;
}

std::string HeaderValue(std::string_view text) {
  std::string value;
  bool inControlRun = false;
  for (char c : text) {
    // Bytes from 128 up pass through; "a\r\n\tb" becomes "a b".
    if (static_cast<unsigned char>(c) < 32) {
      if (!inControlRun) {
        value += ' ';
      }
      inControlRun = true;
    } else {
      value += c;
      inControlRun = false;
    }
  }
  return value;
}

std::string FromHeaderOf(std::string_view from, std::string_view displayName) {
  if (from.find('"') != std::string_view::npos || from.find('<') != std::string_view::npos) {
    return HeaderValue(from);
  }
  return HeaderValue("\"" + std::string(displayName) + "\" <" + std::string(from) + ">");
}

std::string EnvelopeSenderOf(std::string_view fromHeader) {
  // This is the sequence FromHeaderOf writes between name and address; a header without it comes
  // back whole. With it the last character, the ">", is dropped: "\"Jane\" <j@x>" gives "j@x".
  const std::string_view marker = "\" <";
  size_t at = fromHeader.find(marker);
  if (at == std::string_view::npos) {
    return std::string(fromHeader);
  }
  std::string_view address = fromHeader.substr(at + marker.size());
  if (!address.empty()) {
    address.remove_suffix(1);
  }
  return std::string(address);
}

std::string AttachmentType(std::string_view name) {
  if (name.size() >= 4) {
    std::string extension(name.substr(name.size() - 4));
    for (char& c : extension) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (extension == ".PNG") {
      return "image/png";
    }
  }
  return "application/octet-stream";
}

std::string Base64Lines(std::string_view bytes) {
  std::string encoded = Base64Buffer(bytes.data(), bytes.size());
  std::string lines;
  // Two extra bytes per full line leave room for its CRLF.
  lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2);
  for (size_t at = 0; at < encoded.size(); at += kBase64LineLength) {
    std::string_view line = std::string_view(encoded).substr(at, kBase64LineLength);
    lines += line;
    if (line.size() == kBase64LineLength) {
      lines += "\r\n";
    }
  }
  return lines;
}

std::string DotStuffed(std::string_view text) {
  std::string stuffed;
  stuffed.reserve(text.size());
  // The first character of the text counts as a line start, like any character after a LF.
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == '.') {
      stuffed += '.';
    }
    stuffed += c;
    lineStart = c == '\n';
  }
  return stuffed;
}

std::string ComposeMailMessage(const TMailMessage& message) {
  std::string text;
  text += "Date: " + MailDateText(message.date) + "\r\n";
  text += "From: " + HeaderValue(message.fromHeader) + "\r\n";
  text += "Subject: " + HeaderValue(message.subject) + "\r\n";
  text += "To: <" + HeaderValue(message.recipient) + ">\r\n";
  text += std::string("Content-Type: multipart/mixed; boundary=\"") + kMailBoundary +
          "\";\r\nMIME-Version: 1.0\r\n";
  text += "Message-ID: <" + message.messageId + ">\r\n";
  text += "\r\n";
  text += "This is a multi-part message in MIME format\r\n\r\n" + Boundary() +
          "\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + message.body +
          "\r\n";
  for (const TMailAttachment& attachment : message.attachments) {
    text += "\r\n" + Boundary() + "\r\nContent-Type: " + AttachmentType(attachment.name) +
            ";\r\n        name=\"" + attachment.name +
            "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
            "        filename=\"" +
            attachment.name + "\"\r\n\r\n" + Base64Lines(attachment.bytes) + "\r\n";
  }
  text += Boundary() + "--\r\n";
  // Stuffing runs over headers and body alike; the final "." follows the closing boundary's CRLF
  // and so stands on its own line.
  return DotStuffed(text) + ".";
}

}  // namespace tessalo

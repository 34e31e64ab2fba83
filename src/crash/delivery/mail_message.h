#pragma once
// The text of a report e-mail as it goes after DATA: headers, the plain-text body and
// one Base64 part per attached file, dot-stuffed and ended by the line ".".

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

inline constexpr char kMailBoundary[] = "=_xcjvnxkbhvfkxzhfdbvzldjhfv";

struct TMailAttachment {
  std::string name;   // shown to the reader, without folder
  std::string bytes;  // the file's content
};

// A moment as the Date header needs it: local time and its distance from UTC.
struct TMailDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;
  int weekDay = 4;  // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetHours = 0;  // whole hours of local time minus UTC
};

struct TMailMessage {
  TMailDate date;
  std::string fromHeader;
  std::string subject;
  std::string recipient;
  std::string body;
  std::string messageId;  // without the angle brackets
  std::vector<TMailAttachment> attachments;
};

// "Tue, 3 Mar 2026 09:05:07 +0100".
std::string MailDateText(const TMailDate& date);

// Every run of control characters becomes one blank, so a value cannot add header lines.
std::string HeaderValue(std::string_view text);

// A sender that already carries a display name or "<" is kept; otherwise it is named
// after displayName: "\"Jane Doe\" <jane@example.com>".
std::string FromHeaderOf(std::string_view from, std::string_view displayName);

// The address inside the From header, for MAIL FROM.
std::string EnvelopeSenderOf(std::string_view fromHeader);

// "image/png" for a ".png" name in any case, else "application/octet-stream".
std::string AttachmentType(std::string_view name);

// Base64 of the bytes in lines of 80 characters, each full line ended by CRLF.
std::string Base64Lines(std::string_view bytes);

// A line that begins with "." gets a second one, so no line of the text ends the data.
std::string DotStuffed(std::string_view text);

// The whole data of the message, ending in "\r\n." (the closing CRLF is the sender's).
std::string ComposeMailMessage(const TMailMessage& message);

}  // namespace tessalo

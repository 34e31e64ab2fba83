/*
 * Trims and roughly checks a typed e-mail address, and writes it into the report's user e-mail
 * line in place of the old value.
 */
#include "crash/dialogs/email_field.h"

namespace tessalo {

std::string TrimmedEmail(std::string_view typed) {
  constexpr std::string_view kBlank = " \t\r\n";
  size_t first = typed.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = typed.find_last_not_of(kBlank);
  return std::string(typed.substr(first, last - first + 1));
}

TEmailCheck CheckEmail(std::string_view trimmedAddress) {
  if (trimmedAddress.empty()) {
    return TEmailCheck::Empty;
  }
  // Only the presence of the characters is checked, so "a@b" is Invalid while "x.y@z" is Accepted.
  bool accepted = trimmedAddress.find('@') != std::string_view::npos &&
                  trimmedAddress.find('.') != std::string_view::npos;
  return accepted ? TEmailCheck::Accepted : TEmailCheck::Invalid;
}

std::string WithReportEmail(std::string_view report, std::string_view address) {
  constexpr std::string_view kFieldStart = "\r\n  3.3 ";
  size_t line = report.find(kFieldStart);
  if (line == std::string_view::npos) {
    return std::string(report);
  }
  size_t lineEnd = report.find("\r\n", line + kFieldStart.size());
  if (lineEnd == std::string_view::npos) {
    lineEnd = report.size();
  }
  size_t separator = report.find(": ", line + kFieldStart.size());
  // A ": " past the line end belongs to a later line, so the report comes back unchanged.
  if (separator == std::string_view::npos || separator > lineEnd) {
    return std::string(report);
  }
  size_t valueStart = separator + 2;
  // For "\r\n  3.3 Label: old\r\n...", this keeps the text up to "Label: ", puts the address in
  // place of "old", and keeps "\r\n..." onward.
  std::string result(report.substr(0, valueStart));
  result += address;
  result += report.substr(lineEnd);
  return result;
}

}  // namespace tessalo

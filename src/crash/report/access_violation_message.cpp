/*
 * Rebuilds the access violation text from the record's addresses and module name. When that
 * rebuilt text matches the exception's own message, it is built again with the first ".vshost"
 * taken out of the module name.
 */
#include "crash/report/access_violation_message.h"

#include "crash/report/report_formats.h"

namespace tessalo {
namespace {

std::string Build(const TAccessViolation& violation, const std::string& moduleName) {
  std::string text = "Access violation at address " + HexText(violation.address, 16);
  if (!moduleName.empty()) {
    text += " in module '" + moduleName + "'";
  }
  // `dataAddress` is always given as 16 hex digits, whether the access was a read or a write.
  text += std::string(". ") + (violation.write ? "Write" : "Read") + " of address " +
          HexText(violation.dataAddress, 16);
  return text;
}

}  // namespace

std::string AccessViolationMessage(const TAccessViolation& violation,
                                   const std::string& ownMessage) {
  std::string text = Build(violation, violation.moduleName);
  if (text == ownMessage) {
    std::string name = violation.moduleName;
    if (const size_t at = name.find(".vshost"); at != std::string::npos) {
      // Removes the 7 characters of ".vshost", so "app.vshost.exe" becomes "app.exe".
      name.erase(at, 7);
    }
    text = Build(violation, name);
  }
  return text;
}

std::string MessageWithStop(std::string message) {
  // An empty message becomes just ".".
  if (message.empty() || message.back() != '.') {
    message += '.';
  }
  return message;
}

}  // namespace tessalo

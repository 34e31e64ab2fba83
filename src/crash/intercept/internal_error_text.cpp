/*
 * Builds the reporter's plain-text error messages: one-line debugger-output entries, the guarded
 * runner's critical-error text, and the multi-line diagnostic text with CRLF line ends. Addresses
 * always appear as sixteen uppercase hex digits through Hex16.
 */
#include "crash/intercept/internal_error_text.h"

#include <cstdio>

namespace tessalo {
namespace {

std::string Hex16(uint64_t value) {
  char text[20];
  // Zero-padded to 16 uppercase digits, so 0x140001000 gives 0000000140001000; the 20-character
  // buffer leaves room for the terminator.
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string InternalErrorLine(const std::string& section, uint64_t address,
                              const std::string& message) {
  return "[ERROR] - Section: " + section + " - Address: " + Hex16(address) + " - Message: \"" +
         message + "\"";
}

std::string WarningLine(const std::string& codeName, uint64_t address, const std::string& message) {
  return "[WARNING] - Code: " + codeName + " - Address: " + Hex16(address) + " - Message: \"" +
         message + "\"";
}

std::string CriticalErrorText(const std::string& sectionName, const std::string& message) {
  return "Critical error at: \"" + sectionName + "\"\r\nError: \"" + message + "\".";
}

std::string DiagnosticText(const TDiagnostic& diagnostic) {
  std::string dump;
  for (const uint8_t byte : diagnostic.codeBytes) {
    char text[8];
    // Each byte becomes $XX and a space, so bytes 0x4C 0x8B give "$4C $8B ".
    std::snprintf(text, sizeof text, "$%02X ", byte);
    dump += text;
  }
  std::string stack;
  for (size_t i = 0; i < diagnostic.callStack.size(); ++i) {
    // Lines after the first are indented twelve spaces, the width of "Call Stack: ", so every
    // frame lines up under the first one.
    if (i > 0) {
      stack += std::string(12, ' ');
    }
    stack += diagnostic.callStack[i] + "\r\n";
  }
  return "Version   : 6.0.20\r\nDate      : " + diagnostic.date +
         "\r\nOS        : " + diagnostic.os + "\r\nRAD       : " + diagnostic.builtWith +
         "\r\nDump      : " + dump + "\r\nSection   : " + diagnostic.section +
         "\r\nLastExcept: " + diagnostic.lastExceptionClass +
         "\r\nAddress   : " + diagnostic.location + "\r\nException : " + diagnostic.errorClass +
         "\r\nMessage   : " + diagnostic.message + "\r\nCall Stack: " + stack;
}

}  // namespace tessalo

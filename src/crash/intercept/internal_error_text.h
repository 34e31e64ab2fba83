#pragma once
// The texts of the reporter's own failures: the debugger-output lines and the
// diagnostic file written beside the program.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

inline constexpr char kGeneralInternalError[] = "General internal error.";

// "[ERROR] - Section: 7 - Address: 0000000140001000 - Message: \"…\"".
std::string InternalErrorLine(const std::string& section, uint64_t address,
                              const std::string& message);

// "[WARNING] - Code: eeLogError - Address: … - Message: \"…\"".
std::string WarningLine(const std::string& codeName, uint64_t address, const std::string& message);

// "Critical error at: \"Faultlog.Init\"\r\nError: \"…\"." of the guarded runner.
std::string CriticalErrorText(const std::string& sectionName, const std::string& message);

struct TDiagnostic {
  std::string date;
  std::string os;
  std::string builtWith;
  std::vector<uint8_t> codeBytes;  // up to 32 bytes at the error address
  std::string section;
  std::string lastExceptionClass;
  std::string location;
  std::string errorClass;
  std::string message;
  std::vector<std::string> callStack;  // one line each
};

std::string DiagnosticText(const TDiagnostic& diagnostic);

}  // namespace tessalo

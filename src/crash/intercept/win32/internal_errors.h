#pragma once
// The reporter's own failures: a line on the debugger output, the diagnostic ".log"
// file beside the program and, under a debugger, the question whether to mail it.

#include <cstdint>
#include <string>

namespace tessalo {

struct TInternalError {
  std::string section;         // the handling step that failed
  uint64_t address = 0;        // where the error was raised
  std::string reportingClass;  // the exception being reported meanwhile
  std::string errorClass;
  std::string message;
};

void ReportInternalError(const TInternalError& error);

// The diagnostic file's name: the program's file with ".log".
std::string DiagnosticFileName();

}  // namespace tessalo

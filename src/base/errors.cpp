#include "base/errors.h"

namespace tessalo {

std::string InOutErrorText(unsigned long errorCode) {
  switch (errorCode) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(errorCode);
  }
}

EInOutError::EInOutError(unsigned long errorCode)
    : std::runtime_error(InOutErrorText(errorCode)), errorCode_(errorCode) {}

}  // namespace tessalo

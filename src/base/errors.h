#pragma once
// Exception classes raised by the program's own code. Everything derives from
// std::runtime_error so the application's error handler can show what().

#include <stdexcept>
#include <string>

namespace tessalo {

// The silent exception: it ends an operation without any report or message.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

class EAssertionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed file operation, named by the platform's error code.
class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(unsigned long errorCode);
  unsigned long ErrorCode() const { return errorCode_; }

 private:
  unsigned long errorCode_;
};

// A block whose guard behind the caller's memory was overwritten, found when it was freed.
class EMemoryOverrun : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A block freed a second time.
class EMultiFree : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string InOutErrorText(unsigned long errorCode);

// The code an input/output error carries for a platform error code: a drive
// that ran out of space is "Disk full" (101), however the platform words it.
unsigned long InOutCodeOf(unsigned long platformError);

}  // namespace tessalo

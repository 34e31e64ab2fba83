#pragma once
// While alive, asking about an empty floppy, card or optical drive fails
// quietly instead of showing the system box that asks for a disk. The error
// mode in force before is put back on every way out.

#include <windows.h>

namespace tessalo {

class TCriticalErrorsSuppressed {
 public:
  TCriticalErrorsSuppressed() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~TCriticalErrorsSuppressed() { SetErrorMode(previous_); }
  TCriticalErrorsSuppressed(const TCriticalErrorsSuppressed&) = delete;
  TCriticalErrorsSuppressed& operator=(const TCriticalErrorsSuppressed&) = delete;

 private:
  UINT previous_;
};

}  // namespace tessalo

// A program with the reporter installed and leak detection on: a block freed twice or
// overrun ends the program through std::terminate, whose report names the error; a
// leak is reported at the very end, after the reporter of the program has gone.
//
//   reported_leak_probe twice|overrun|leak      (the log file named by LEAK_LOG)

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "crash/intercept/win32/faultlog_session.h"
#include "crash/intercept/win32/message_box_dialogs.h"

using namespace tessalo;

namespace {

struct TPlain {
  int value[6];
};

__attribute__((noinline)) void FreeTwice() {
  TPlain* plain = new TPlain{};
  delete plain;
  delete plain;
}

__attribute__((noinline)) void WritePastTheEnd() {
  char* buffer = new char[10];
  std::memset(buffer, 'x', 11);
  delete[] buffer;
}

char* volatile kept = nullptr;

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  TFaultlogSession reporter(std::make_unique<TMessageBoxDialogs>());
  if (mode == "twice") {
    FreeTwice();
  } else if (mode == "overrun") {
    WritePastTheEnd();
  } else if (mode == "leak") {
    kept = new char[40];
  } else if (mode == "none") {
    kept = new char[40];
    delete[] kept;
  } else {
    return 2;
  }
  return 0;
}

// The crash reporter's costs in a program of its own (with embedded debug data):
//  - installing it at start-up (goal: under 10 ms);
//  - a C++ exception thrown and caught by the program itself, with and without the
//    reporter installed (goal: at most 2x);
//  - from a fault to the dialog being asked for, with 50 more threads and 100 modules
//    loaded (goal: under 1 s).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/errors.h"
#include "crash/intercept/win32/faultlog_session.h"
#include "crash/intercept/win32/message_box_dialogs.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "framework/application.h"

using namespace tessalo;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// noinline and the empty asm statement after the call keep each level a frame of its own.
// ThrowAt(10) therefore throws eleven calls down.
__attribute__((noinline)) void ThrowAt(int depth) {
  if (depth == 0) {
    throw EInOutError(5);
  }
  ThrowAt(depth - 1);
  asm volatile("");
}

// Average over 20,000 throws, each caught at once. main calls it before and after installing the
// session to get the ratio.
double MicrosecondsPerThrow() {
  constexpr int kThrows = 20000;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kThrows; ++i) {
    try {
      ThrowAt(10);
    } catch (const EInOutError&) {
    }
  }
  return Milliseconds(start) * 1000.0 / kThrows;
}

// Answers at once and notes when the dialog was asked for.
class TTimedDialogs : public TMessageBoxDialogs {
 public:
  // shownAt_ points at main's variable, which must outlive this object once the session owns it.
  explicit TTimedDialogs(Clock::time_point* shownAt) : shownAt_(shownAt) {}
  // Records the moment, then reports the dialog as displayed with nothing to send, so the fault
  // path goes on without waiting for input.
  TDialogChoices Show(uint8_t, const TDialogContext&) override {
    *shownAt_ = Clock::now();
    TDialogChoices choices;
    choices.displayed = true;
    choices.send = false;
    return choices;
  }

 private:
  Clock::time_point* shownAt_;
};

// Each extra thread blocks on the manual-reset event until main sets it. The process thus has 50
// more threads during the faults while they use no processor time.
DWORD WINAPI Idle(void* stop) {
  WaitForSingleObject(static_cast<HANDLE>(stop), INFINITE);
  return 0;
}

// Maps DLLs from the system folder without resolving their imports and stops at wanted. A failed
// load is not counted, and an unreadable folder gives an empty iteration and zero. The result can
// be below wanted.
int LoadModulesUpTo(int wanted) {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  int loaded = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(system, error)) {
    if (loaded >= wanted) {
      break;
    }
    if (entry.path().extension() == ".dll" &&
        LoadLibraryExA(entry.path().string().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES)) {
      ++loaded;
    }
  }
  return loaded;
}

}  // namespace

int main() {
  // Taken before any session exists, as the baseline for the ratio.
  const double withoutReporter = MicrosecondsPerThrow();

  Clock::time_point shownAt;
  Clock::time_point start = Clock::now();
  // The timed span covers building the dialogs object and the session.
  auto session = std::make_unique<TFaultlogSession>(std::make_unique<TTimedDialogs>(&shownAt));
  const double installMs = Milliseconds(start);
  std::printf("install: %.2f ms (goal < 10)\n", installMs);

  const double withReporter = MicrosecondsPerThrow();
  std::printf("thrown and caught: %.2f us without, %.2f us with the reporter: %.2fx (goal <= 2)\n",
              withoutReporter, withReporter, withReporter / withoutReporter);

  {
    TFaultModuleOptions& options = CurrentFaultlogOptions();
    // TOptionsUpdate lives for this block, so the three changes are made while it exists:
    // message-box style, no log, no mail.
    TOptionsUpdate update(options);
    options.MutableData().dialogStyle = dsMessageBox;
    options.MutableData().writeLog = false;
    options.MutableData().mailMode = mmNone;
  }
  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> threads;
  for (int i = 0; i < 50; ++i) {
    threads.push_back(CreateThread(nullptr, 0, Idle, stop, 0, nullptr));
  }
  const int modules = LoadModulesUpTo(100);
  // Each of the three rounds is timed from just before the throw to the moment TTimedDialogs::Show
  // recorded.
  for (int round = 0; round < 3; ++round) {
    start = Clock::now();
    try {
      ThrowAt(10);
    } catch (const std::exception& error) {
      // The handler is expected to reach TTimedDialogs::Show, which sets shownAt for the figure
      // printed next.
      Application().HandleException(error);
    }
    std::printf("fault to dialog (50 more threads, %d more modules): %.1f ms (goal < 1000)\n",
                modules, std::chrono::duration<double, std::milli>(shownAt - start).count());
  }
  // Setting the event releases all 50 threads. Each is joined and its handle closed before the
  // session is destroyed.
  SetEvent(stop);
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  session.reset();
  return 0;
}

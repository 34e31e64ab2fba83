// A small program that meets one kind of failure with the reporter installed, as
// Tessalo does. Run by the crash tests, which watch it from outside.
//
//   crash_probe <kind> <log file> [dialog=N] [filter=Class,handler] [loop=marker]
//               [handled] [suspend=other|rtl|rtl-keep]
//
// It ends with exit code 0 when it goes on after the failure.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/errors.h"
#include "crash/intercept/fault_classes.h"
#include "crash/intercept/win32/fault_events.h"
#include "crash/intercept/win32/faultlog_session.h"
#include "crash/intercept/win32/message_box_dialogs.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "framework/application.h"

using namespace tessalo;

namespace {

volatile int zero = 0;
int* volatile nowhere = nullptr;

// Kept out of line so that each failure has frames of its own in the report.
__attribute__((noinline)) void ThrowInOutError() {
  throw EInOutError(5);
}

__attribute__((noinline)) void WriteNowhere() {
  *nowhere = 3;
}

__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[48];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

// What an event handler of the framework does with an error that escapes it.
template <typename Body>
void AsEventHandler(Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    Application().HandleException(error);
  } catch (...) {
    Application().HandleException(std::runtime_error("Unknown exception"));
  }
}

DWORD WINAPI FaultingThread(void*) {
  *nowhere = 1;
  return 0;
}

__attribute__((noinline)) void ThrowRangeError() {
  throw std::out_of_range("index past the end");
}

// Exceptions the program catches itself; the exit code is the number of handled-exception
// events that came.
int CatchOwnExceptions() {
  int events = 0;
  FaultlogProcedures().handledExceptionNotify = [&events](const TFaultExceptionRecord&, bool&) {
    ++events;
  };
  // The same class from the same place twice: reported once.
  for (int i = 0; i < 2; ++i) {
    try {
      ThrowInOutError();
    } catch (const std::exception&) {
    }
  }
  // A rethrow is reported where it is caught at last, not where it passed through.
  try {
    try {
      ThrowRangeError();
    } catch (const std::out_of_range&) {
      throw;
    }
  } catch (const std::exception&) {
  }
  try {
    const ULONG_PTR information[4] = {0x1000, 0, static_cast<ULONG_PTR>(-1), 0};
    RaiseException(kThreadNamingCode, 0, 4, information);
  } catch (...) {
  }
  FaultlogProcedures() = {};
  return events;
}

// A thread that counts while it is let run.
std::atomic<int> counted{0};
std::atomic<bool> counting{true};

DWORD WINAPI CountingThread(void*) {
  while (counting) {
    ++counted;
    Sleep(1);
  }
  return 0;
}

bool CountStandsStill() {
  const int before = counted;
  Sleep(300);
  return counted == before;
}

// The thread that counts is watched while the report is handled (from the event, which
// runs in the raising thread) and after it: 0 when it stood still and then went on,
// 6 when it went on during the report, 7 when it never went on again.
int WatchSuspension(bool raiseInWorker) {
  int result = 6;
  FaultlogProcedures().exceptionNotify = [&result](const TFaultExceptionRecord&, bool&) {
    result = CountStandsStill() ? 0 : 6;
  };
  if (raiseInWorker) {
    // The main thread counts; another thread meets the exception.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
          AsEventHandler([] { ThrowInOutError(); });
          counting = false;
          return 0;
        },
        nullptr, 0, nullptr);
    while (counting) {
      ++counted;
      Sleep(1);
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The main thread was let go when it counted on after the report.
  } else {
    HANDLE thread = CreateThread(nullptr, 0, CountingThread, nullptr, 0, nullptr);
    Sleep(50);
    AsEventHandler([] { ThrowInOutError(); });
    if (result == 0 && CountStandsStill()) {
      result = 7;
    }
    counting = false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  FaultlogProcedures() = {};
  return result;
}

// Dialogs that fail themselves: a second fault inside the reporter.
class TFailingDialogs : public TMessageBoxDialogs {
 public:
  TDialogChoices Show(uint8_t, const TDialogContext&) override {
    *nowhere = 2;
    return {};
  }
};

// Watches when the waiting main thread handles a message posted to its window while the
// dialog is up: it may only once the dialog has painted.
constexpr UINT kPostedWhileDialog = WM_APP + 7;
std::atomic<bool> postedHandled{false};

LRESULT CALLBACK WatchedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPostedWhileDialog) {
    postedHandled = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class TPaintWatchingDialogs : public TMessageBoxDialogs {
 public:
  TDialogChoices Show(uint8_t, const TDialogContext& context) override {
    PostMessageA(window, kPostedWhileDialog, 0, 0);
    // Not painted yet: the main thread leaves its messages alone however long this takes.
    Sleep(300);
    handledBeforePaint = postedHandled;
    if (context.painted) {
      context.painted();
    }
    for (int i = 0; i < 1000 && !postedHandled; ++i) {
      Sleep(10);
    }
    handledAfterPaint = postedHandled;
    TDialogChoices choices;
    choices.displayed = true;
    choices.send = false;
    return choices;
  }

  HWND window = nullptr;
  bool handledBeforePaint = false;
  bool handledAfterPaint = false;
};

void Configure(int argc, char** argv) {
  TFaultModuleOptions& options = CurrentFaultlogOptions();
  TOptionsUpdate update(options);
  TFaultOptionsData& data = options.MutableData();
  data.logFolder = argv[2];
  data.mailMode = mmNone;
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("dialog=")) {
      data.dialogStyle = static_cast<uint8_t>(std::stoi(argument.substr(7)));
    } else if (argument.starts_with("filter=")) {
      const size_t comma = argument.find(',');
      TFaultExceptionFilter filter;
      filter.filterOn = true;
      filter.classNameText = argument.substr(7, comma - 7);
      filter.handlerChoice = static_cast<TFilterHandler>(std::stoi(argument.substr(comma + 1)));
      filter.dialogChoice = fdDefaultStyle;
      data.filters.Add(filter);
      data.useFilters = true;
    } else if (argument == "send") {
      // A server that is not there: the send fails at once.
      data.mailMode = mmSmtpServer;
      data.smtpServer = "127.0.0.1";
      data.smtpServerPort = 1;
    } else if (argument == "freeze") {
      data.freezeSeconds = 1;
      data.freezeWatch = true;
    } else if (argument == "handled") {
      data.handlingFlags |= handling_flags::kReportHandled;
    } else if (argument.starts_with("suspend=")) {
      const std::string which = argument.substr(8);
      data.handlingFlags &=
          ~(handling_flags::kSuspendRtlThreads | handling_flags::kSuspendOtherThreads |
            handling_flags::kKeepMainRunning);
      data.handlingFlags |= which == "other" ? handling_flags::kSuspendOtherThreads
                                             : handling_flags::kSuspendRtlThreads;
      if (which == "rtl-keep") {
        data.handlingFlags |= handling_flags::kKeepMainRunning;
      }
    } else if (argument.starts_with("loop")) {
      data.crashLoopAction = faRestart;
      data.crashLoopCount = 10;
      data.crashLoopMinutes = 1;
    }
  }
}

// Each start of the crash-loop probe adds its command line to the marker file; the
// restarted program finds two lines and stays calm.
int StartsSoFar(const char* marker) {
  FILE* file = std::fopen(marker, "a+");
  if (file == nullptr) {
    return 0;
  }
  std::fprintf(file, "%s\n", GetCommandLineA());
  std::rewind(file);
  int lines = 0;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    lines += c == '\n';
  }
  std::fclose(file);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return 2;
  }
  const std::string kind = argv[1];
  std::unique_ptr<TReportDialogs> dialogs;
  TPaintWatchingDialogs* watching = nullptr;
  if (kind == "second-fault") {
    dialogs = std::make_unique<TFailingDialogs>();
  } else if (kind == "pump-after-paint") {
    auto owned = std::make_unique<TPaintWatchingDialogs>();
    watching = owned.get();
    dialogs = std::move(owned);
  } else {
    dialogs = std::make_unique<TMessageBoxDialogs>();
  }
  TFaultlogSession reporter(std::move(dialogs));
  Configure(argc, argv);

  if (kind == "throw" || kind == "second-fault") {
    AsEventHandler([] { ThrowInOutError(); });
  } else if (kind == "pump-after-paint") {
    // 0: handled only after the paint; 5: before it; 6: never.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WatchedWindow;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CrashProbeWatched";
    RegisterClassA(&windowClass);
    watching->window = CreateWindowExA(0, "CrashProbeWatched", "probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
    AsEventHandler([] { ThrowInOutError(); });
    DestroyWindow(watching->window);
    return watching->handledBeforePaint ? 5 : watching->handledAfterPaint ? 0 : 6;
  } else if (kind == "abort") {
    AsEventHandler([] { throw EAbort(); });
  } else if (kind == "catch-all-fault") {
    AsEventHandler([] { WriteNowhere(); });
  } else if (kind == "twice") {
    AsEventHandler([] {
      try {
        ThrowInOutError();
      } catch (const std::exception& error) {
        Application().HandleException(error);
        throw;
      }
    });
  } else if (kind == "av-main") {
    *nowhere = 4;
  } else if (kind == "av-worker") {
    HANDLE thread = CreateThread(nullptr, 0, FaultingThread, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return code == 1 ? 0 : 3;
  } else if (kind == "crt-thread") {
    // Through the C run-time, as std::thread starts its threads.
    std::thread thread([] {
      SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
      *nowhere = 1;
    });
    thread.join();
  } else if (kind == "handled") {
    return CatchOwnExceptions();
  } else if (kind == "suspend-main") {
    return WatchSuspension(false);
  } else if (kind == "suspend-worker") {
    return WatchSuspension(true);
  } else if (kind == "overflow") {
    return Recurse(0);
  } else if (kind == "divide") {
    return 10 / zero;
  } else if (kind == "terminate") {
    std::terminate();
  } else if (kind == "uncaught") {
    ThrowInOutError();
  } else if (kind == "naming") {
    const ULONG_PTR information[4] = {0x1000, 0, static_cast<ULONG_PTR>(-1), 0};
    RaiseException(kThreadNamingCode, 0, 4, information);
  } else if (kind == "freeze") {
    // Two freezes with an answering spell between them: one report each.
    HWND window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    for (int freeze = 0; freeze < 2; ++freeze) {
      Sleep(3000);
      const ULONGLONG answering = GetTickCount64();
      while (GetTickCount64() - answering < 1500) {
        Application().ProcessMessages();
        Sleep(10);
      }
    }
    DestroyWindow(window);
  } else if (kind == "loop") {
    if (StartsSoFar(argv[argc - 1] + 5) < 2) {
      for (int i = 0; i < 10; ++i) {
        AsEventHandler([] { ThrowInOutError(); });
      }
      return 4;  // the tenth exception should have restarted the program
    }
  } else {
    return 2;
  }
  return 0;
}

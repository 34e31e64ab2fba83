#pragma once
// The reporter for the whole run: installed when the session is made, at the very start
// of the program, and taken down again, in reverse order, when it goes.

#include <memory>

#include "crash/dialogs/win32/report_dialogs.h"

namespace tessalo {

class TFaultlogSession {
 public:
  explicit TFaultlogSession(std::unique_ptr<TReportDialogs> dialogs);
  ~TFaultlogSession();
  TFaultlogSession(const TFaultlogSession&) = delete;
  TFaultlogSession& operator=(const TFaultlogSession&) = delete;
};

// Runs one step of the reporter's start-up or shutdown; a failure becomes a line on the
// debugger output and the program goes on.
void RunGuardedSection(const char* section, void (*step)(void*), void* context);

}  // namespace tessalo

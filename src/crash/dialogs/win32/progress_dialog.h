#pragma once
// The progress dialog ("FL_Server") shown while a report is sent. It lives on a thread
// of its own at the highest priority so that it keeps painting while the worker sends;
// for a leak report, made at the program's end, it is modeless in the calling thread.

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "crash/dialogs/win32/report_dialogs.h"
#include "framework/handles.h"

namespace tessalo {

// What closes the progress dialog; its sender may post it too.
inline constexpr UINT kCloseSendDialog = WM_USER + 1234;

class TSendDialogThread : public TSendProgress {
 public:
  // Null when the dialog could not be made.
  static std::unique_ptr<TSendProgress> Open(const TCustomizedTexts& texts, bool modeless);
  ~TSendDialogThread() override;

  void Status(int textIndex) override;
  HWND Window() const { return window_.load(); }

 private:
  TSendDialogThread(const TCustomizedTexts& texts, bool modeless)
      : texts_(texts), modeless_(modeless) {}
  bool Start();
  HWND Create();
  void Run();
  void PumpOwnMessages();
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const TCustomizedTexts& texts_;
  bool modeless_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<bool> started_{false};
  std::thread thread_;
  UniqueBitmap sign_;
  int steps_ = 0;
};

}  // namespace tessalo

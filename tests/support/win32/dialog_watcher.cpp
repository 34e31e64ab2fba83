/*
 * Runs a background thread that, every 10 ms, looks for a visible dialog-class window of the
 * thread that constructed the watcher. It records the dialog's caption and message text, then
 * posts IDOK to close it. The watched thread must keep processing messages, for example through
 * PumpMessages, or the posted command is never handled and the dialog stays open. Seen and Clear
 * use the recorded list under the mutex that the thread also takes. The destructor stops the
 * polling and joins the thread.
 */
#include "dialog_watcher.h"

namespace tessalo::testing {

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

struct FindContext {
  HWND found = nullptr;
};

// "#32770" is the window class of standard dialogs, message boxes included; returning FALSE stops
// the enumeration at the first visible one.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window)) {
    reinterpret_cast<FindContext*>(context)->found = window;
    return FALSE;
  }
  return TRUE;
}

std::string WindowText(HWND window) {
  char buffer[4096] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// threadId_ is declared before thread_, so it is set before Watch starts on the new thread.
DialogWatcher::DialogWatcher() : threadId_(GetCurrentThreadId()), thread_([this] { Watch(); }) {}

DialogWatcher::~DialogWatcher() {
  stop_ = true;
  // The join can wait for one polling pause, and up to about a second more while a dialog is being
  // closed.
  thread_.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void DialogWatcher::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  seen_.clear();
}

void DialogWatcher::Watch() {
  while (!stop_) {
    FindContext context;
    EnumThreadWindows(threadId_, FindDialog, reinterpret_cast<LPARAM>(&context));
    if (context.found != nullptr) {
      SeenDialog dialog{WindowText(context.found),
                        WindowText(GetDlgItem(context.found, kMessageBoxTextId))};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(dialog);
      }
      // Posting rather than sending keeps this thread from blocking; the dialog's own thread acts
      // on the command when it processes messages.
      PostMessageA(context.found, WM_COMMAND, IDOK, 0);
      // Let the dialog close before looking again.
      for (int i = 0; i < 100 && IsWindow(context.found); ++i) {
        Sleep(10);
      }
    }
    Sleep(10);
  }
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace tessalo::testing

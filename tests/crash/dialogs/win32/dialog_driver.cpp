/*
 * Lets a test run a dialog-showing body on its own thread, find that thread's visible dialogs by
 * caption through the recorded thread id, work their controls by id, and wait for the body to end.
 * TempFolder makes a uniquely named directory under the temp path and removes it with its
 * contents.
 */
#include "dialog_driver.h"

namespace tessalo::testing {
namespace {

struct Search {
  std::string caption;
  HWND other;
  HWND found = nullptr;
};

// Stops the enumeration at the first visible window of the system dialog class that has the
// caption and is not `other`.
BOOL CALLBACK FindDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string_view(className) == "#32770" && IsWindowVisible(window) &&
      window != search->other && TextOf(window) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DialogThread::DialogThread(std::function<void()> body)
    : thread_([this, body = std::move(body)] {
        threadId_ = GetCurrentThreadId();
        body();
        finished_ = true;
      }) {
  // WaitForDialog enumerates by this id, so the constructor waits until the thread has stored it;
  // zero means not yet set.
  while (threadId_ == 0) {
    Sleep(1);
  }
}

DialogThread::~DialogThread() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

HWND DialogThread::WaitForDialog(const std::string& caption, HWND other) {
  // Generous: a first dialog under Wine may take a while to come up.
  for (int i = 0; i < 3000 && !finished_; ++i) {
    // A fresh Search each round; about 30 seconds at most, and less once the body returns.
    Search search{caption, other};
    EnumThreadWindows(threadId_, &FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      return search.found;
    }
    Sleep(10);
  }
  return nullptr;
}

bool DialogThread::Finish() {
  for (int i = 0; i < 6000 && !finished_; ++i) {
    Sleep(10);
  }
  return finished_;
}

std::string TextOf(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ItemText(HWND dialog, int id) {
  return TextOf(GetDlgItem(dialog, id));
}

bool ItemVisible(HWND dialog, int id) {
  return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

void SetItemText(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Press(HWND dialog, int id) {
  // Posted, not sent, so the test thread does not block while the dialog's thread handles the
  // click.
  PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

TempFolder::TempFolder() {
  char name[MAX_PATH] = {};
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  // With zero, the call creates a uniquely named empty file; deleting it frees that name for the
  // folder.
  GetTempFileNameA(folder, "fld", 0, name);
  DeleteFileA(name);
  folder_ = name;
  std::filesystem::create_directories(folder_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempFolder::Path(const std::string& name) const {
  return (folder_ / name).string();
}

}  // namespace tessalo::testing

// The steps dialog and the progress dialog through their real windows.

#include "crash/dialogs/win32/progress_dialog.h"
#include "report_dialogs_fixture.h"

namespace tessalo::testing {
namespace {

using StepsDialogTest = ReportDialogsTest;
using ProgressDialogTest = ReportDialogsTest;

// The preset steps appear as the edit's text; the test overwrites it, posts a click to button 2,
// captioned &OK, and after Finish reads what AskSteps returned on the dialog thread.
TEST_F(StepsDialogTest, TypedTextBecomesTheSteps) {
  context_.steps = "first";
  std::string steps;
  DialogThread run([&] { steps = dialogs_.AskSteps(context_); });
  HWND dialog = run.WaitForDialog("Request");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, 100), "Please describe the steps to reproduce the error:");
  EXPECT_EQ(ItemText(dialog, 101), "first");
  EXPECT_EQ(ItemText(dialog, 2), "&OK");
  SetItemText(dialog, 101, "opened the settings\r\npressed Create");
  Press(dialog, 2);
  ASSERT_TRUE(run.Finish());
  EXPECT_EQ(steps, "opened the settings\r\npressed Create");
}

struct FoundWindow {
  std::string caption;
  HWND window = nullptr;
};

// Searches every top-level window instead of one thread's, since the progress dialog runs on a
// thread the test did not start; matches on this process, visibility and caption.
HWND FindOwnDialog(const std::string& caption) {
  FoundWindow found{caption};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* wanted = reinterpret_cast<FoundWindow*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            TextOf(window) == wanted->caption) {
          wanted->window = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.window;
}

TEST_F(ProgressDialogTest, ShowsTheSendersStatusOnItsOwnThreadUntilClosed) {
  options_.mailMode = mmSmtpServer;
  std::unique_ptr<TSendProgress> progress = dialogs_.OpenProgress(context_);
  ASSERT_NE(progress, nullptr);
  HWND dialog = FindOwnDialog("Send.");
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(GetWindowThreadProcessId(dialog, nullptr), GetCurrentThreadId());
  progress->Status(113);
  std::string status;
  // Polls for about five seconds, as the status reaches the window on the dialog's thread and not
  // at once.
  for (int i = 0; i < 500 && status != "Login..."; ++i) {
    Sleep(10);
    status = ItemText(dialog, 100);
  }
  EXPECT_EQ(status, "Login...");
  // Destroying the progress object has closed the window by the time reset returns.
  progress.reset();
  EXPECT_FALSE(IsWindow(dialog));
}

// The fixture's default options give no progress; an SMTP mode with the show-progress flag cleared
// gives none either.
TEST_F(ProgressDialogTest, IsNotShownWithoutSendingOrWithoutItsOption) {
  EXPECT_EQ(dialogs_.OpenProgress(context_), nullptr);
  options_.mailMode = mmSmtpServer;
  options_.sendFlags &= ~send_flags::kShowSendProgress;
  EXPECT_EQ(dialogs_.OpenProgress(context_), nullptr);
}

}  // namespace
}  // namespace tessalo::testing

// The crash reporter inside the real program: an unexpected failure of a tool reaches
// the reporter's dialog, lands in the log beside the program, and the window goes on,
// or ends when the user asks for it. Tessalo's own options choose the detailed dialog,
// which opens compact: the message, OK, Details, the send box and, from the second
// exception of a run on, Terminate.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "running_tessalo.h"

namespace tessalo::testing {
namespace {

constexpr char kSettingsKey[] = "Software\\Orq\\Plovik";
constexpr char kDialogCaption[] = "Tessalo - Error occurred";
constexpr char kReportType[] = "2.5 Type          : EInOutError";

// The detailed dialog's controls.
constexpr int kHeader = 101;
constexpr int kOkButton = 102;
constexpr int kTerminateButton = 103;
constexpr int kSendCheck = 3000;

std::string LogBesideProgram() {
  std::string exe = TESSALO_EXE;
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof computer;
  GetComputerNameA(computer, &size);
  return exe.substr(0, exe.size() - 4) + "_" + computer + ".flog";
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

BOOL CALLBACK ListWindow(HWND window, LPARAM context) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (IsWindowVisible(window)) {
    *reinterpret_cast<std::string*>(context) +=
        std::string(className) + " '" + WindowText(window) + "'\n";
  }
  return TRUE;
}

// What is on the screen, to tell why no dialog was found.
std::string VisibleWindows() {
  std::string list;
  EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&list));
  return list;
}

HWND WaitForReporterDialog() {
  for (int i = 0; i < 300; ++i) {
    HWND dialog = FindWindowA("#32770", kDialogCaption);
    if (dialog != nullptr && IsWindowVisible(dialog)) {
      return dialog;
    }
    Wait(100);
  }
  return nullptr;
}

bool WaitUntilGone(HWND window) {
  for (int i = 0; i < 100 && IsWindow(window); ++i) {
    Wait(100);
  }
  return !IsWindow(window);
}

// The real mouse on the middle of a control, as a user clicks it.
void Click(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Wait(100);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  Wait(300);
}

// Closing with the send box cleared: the user's mail program is not started.
void DontSendAndPress(HWND dialog, int button) {
  HWND send = GetDlgItem(dialog, kSendCheck);
  if (SendMessageA(send, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    Click(send);
  }
  ASSERT_EQ(SendMessageA(send, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(GetDlgItem(dialog, button));
}

// A folder below a file: no file can be created there, so Create fails with an I/O error.
class CrashReporterInTessalo : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    const std::string folder = std::string(TESSALO_EXE) + "\\below\\";
    RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "edtOutput", REG_SZ, folder.c_str(),
                    static_cast<DWORD>(folder.size() + 1));
    DeleteFileA(LogBesideProgram().c_str());
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey); }

  // Presses Create and waits for the reporter's dialog. Posted: the click runs the
  // tool, which waits on the dialog.
  static HWND CreateFails(const RunningTessalo& tessalo) {
    PostMessageA(tessalo.Find("Button", "Create"), BM_CLICK, 0, 0);
    return WaitForReporterDialog();
  }
};

TEST_F(CrashReporterInTessalo, WriteErrorOfCreateIsReportedAndTheWindowGoesOn) {
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  HWND dialog = CreateFails(tessalo);
  ASSERT_NE(dialog, nullptr) << "no reporter dialog; on screen:\n" << VisibleWindows();
  const std::string message = WindowText(GetDlgItem(dialog, kHeader));
  EXPECT_NE(message.find("Invalid filename"), std::string::npos) << message;
  // The first exception of a run offers no way out of the program.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kTerminateButton)));
  HWND ok = GetDlgItem(dialog, kOkButton);
  ASSERT_EQ(WindowText(ok), "&OK");
  DontSendAndPress(dialog, kOkButton);
  ASSERT_TRUE(WaitUntilGone(dialog)) << "the dialog stays after OK";

  // The window still answers and its handlers still work.
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutA(tessalo.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored),
            0);
  HWND nameEdit = tessalo.Find("Edit", "AutoGen");
  SendMessageA(tessalo.Find("Button", "Pattern"), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(nameEdit));

  const std::string log = FileText(LogBesideProgram());
  EXPECT_EQ(Occurrences(log, kReportType), 1) << log;
  EXPECT_NE(log.find("btnGenerateClick"), std::string::npos) << "the stack of the raise";
  DWORD exitCode = 99;
  ASSERT_TRUE(tessalo.Close(&exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(CrashReporterInTessalo, SecondExceptionOffersTerminateWhichEndsTheProgram) {
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  HWND first = CreateFails(tessalo);
  ASSERT_NE(first, nullptr) << "no reporter dialog; on screen:\n" << VisibleWindows();
  DontSendAndPress(first, kOkButton);
  ASSERT_TRUE(WaitUntilGone(first));

  HWND second = CreateFails(tessalo);
  ASSERT_NE(second, nullptr) << "no second dialog; on screen:\n" << VisibleWindows();
  HWND terminate = GetDlgItem(second, kTerminateButton);
  ASSERT_TRUE(IsWindowVisible(terminate));
  EXPECT_EQ(WindowText(terminate), "&Terminate");
  DontSendAndPress(second, kTerminateButton);

  DWORD exitCode = 99;
  ASSERT_TRUE(tessalo.WaitForEnd(20000, &exitCode)) << "still running after the terminate choice";
  EXPECT_EQ(exitCode, 1u);
  // Both reports were kept before the program ended.
  EXPECT_EQ(Occurrences(FileText(LogBesideProgram()), kReportType), 2);
}

}  // namespace
}  // namespace tessalo::testing

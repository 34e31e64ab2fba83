// The crash reporter inside the real program: an unexpected failure of a tool reaches
// the reporter's dialog, lands in the log beside the program, and the window goes on.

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

struct FoundDialog {
  HWND window = nullptr;
  std::string text;
};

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

FoundDialog WaitForReporterDialog() {
  for (int i = 0; i < 300; ++i) {
    if (HWND dialog = FindWindowA("#32770", kDialogCaption)) {
      return {dialog, WindowText(GetDlgItem(dialog, 0xFFFF))};
    }
    Wait(100);
  }
  return {};
}

TEST(CrashReporterInTessalo, WriteErrorOfCreateIsReportedAndTheWindowGoesOn) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  // A folder below a file: no file can be created there.
  const std::string folder = std::string(TESSALO_EXE) + "\\below\\";
  RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "edtOutput", REG_SZ, folder.c_str(),
                  static_cast<DWORD>(folder.size() + 1));
  DeleteFileA(LogBesideProgram().c_str());
  {
    RunningTessalo tessalo;
    ASSERT_NE(tessalo.MainWindow(), nullptr);
    // Posted: the click runs the tool, which waits on the reporter's dialog.
    PostMessageA(tessalo.Find("Button", "Create"), BM_CLICK, 0, 0);
    const FoundDialog dialog = WaitForReporterDialog();
    ASSERT_NE(dialog.window, nullptr) << "no reporter dialog; on screen:\n" << VisibleWindows();
    EXPECT_NE(dialog.text.find("Invalid filename"), std::string::npos) << dialog.text;
    PostMessageA(dialog.window, WM_COMMAND, IDOK, 0);

    // The window still answers and its handlers still work.
    DWORD_PTR ignored = 0;
    ASSERT_NE(
        SendMessageTimeoutA(tessalo.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored), 0);
    HWND nameEdit = tessalo.Find("Edit", "AutoGen");
    SendMessageA(tessalo.Find("Button", "Pattern"), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(nameEdit));

    const std::string log = FileText(LogBesideProgram());
    EXPECT_NE(log.find("2.5 Type          : EInOutError"), std::string::npos) << log;
    EXPECT_NE(log.find("btnGenerateClick"), std::string::npos) << "the stack of the raise";
    DWORD exitCode = 99;
    ASSERT_TRUE(tessalo.Close(&exitCode));
    EXPECT_EQ(exitCode, 0u);
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
}

}  // namespace
}  // namespace tessalo::testing

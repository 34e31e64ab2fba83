// Drives the real program from a second process, as a person or an
// accessibility tool would: by window class and caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "running_tessalo.h"

namespace tessalo::testing {
namespace {

// The program starts as at its first start on this machine.
void ForgetSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik"); }

std::string ProgramFolder() {
  std::string exe = TESSALO_EXE;
  return exe.substr(0, exe.find_last_of('\\') + 1);
}

// Counts the values stored directly under the key that ForgetSettings deletes. A missing or
// unopenable key counts as 0, so the count right after ForgetSettings is 0.
DWORD SavedValueCount() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return 0;
  }
  DWORD values = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return values;
}

// Starts from deleted settings, so every caption and edit text below is the program's first-start
// default rather than what an earlier test saved.
TEST(WindowFromOutside, EveryControlIsFoundByClassAndCaption) {
  ForgetSettings();
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr) << "main window not found";
  // The top-level TApplication window is distinct from MainWindow and is looked up with the system
  // call instead of through tessalo.
  EXPECT_NE(FindWindowA("TApplication", "Plovik [by Vorm]"), nullptr);

  struct Expected {
    const char* className;
    const char* text;
  } expected[] = {
      {"Button", "Create"},
      {"Button", "Speed me"},
      {"Button", "Wipe free space"},
      {"Button", "Support"},
      {"Button", "More tools"},
      {"Button", "Cancel"},
      {"Button", "Random name"},
      {"Button", "Pattern"},
      {"Button", "Bytes"},
      {"Button", "KBytes"},
      {"Button", "MBytes"},
      {"Button", "GBytes"},
      {"Button", "1.4 MB"},
      {"Button", "4.7 GB"},
      {"Button", "Make file unique"},
      {"Button", "Enable bit rotting"},
      {"Button", "Name:"},
      {"Button", "Data wipe"},
      {"Static", "Number of files:"},
      {"Static", "Quick set size to:"},
      {"Static", "Output folder:"},
      {"Static", "Buffer size (in KB):"},
      {"Static", "File size: 1.0 GB / Total size: 50.0 GB"},
      {"Edit", "Bin"},
      {"Edit", "50"},
      {"Edit", "1024"},
      {"Edit", "10240"},
      {"Edit", "AutoGen"},
      {"Edit", "Log:\r\n"},
      {"SysTabControl32", ""},
      {"msctls_statusbar32", ""},
      {"msctls_updown32", ""},
      {"ComboBoxEx32", ""},
      {"TTabSheet", "Tessalo"},
      {"TTabSheet", "Settings"},
      {"TImage", ""},
      {"TFreeDiskSpace", ""},
      {"TPanel", ""},
  };
  // Each missing control adds its own failure instead of stopping the loop, so one run lists every
  // missing pair.
  for (const Expected& e : expected) {
    EXPECT_NE(tessalo.Find(e.className, e.text), nullptr)
        << "no " << e.className << " \"" << e.text << "\"";
  }
  // The output folder edit starts as the program folder, trailing backslash included, so its
  // expected text is derived here instead of listed above.
  EXPECT_NE(tessalo.Find("Edit", ProgramFolder()), nullptr) << "output folder " << ProgramFolder();
  // Close is not expected to report 99, so an exit code left unwritten fails the comparison
  // instead of passing as 0.
  DWORD exitCode = 99;
  ASSERT_TRUE(tessalo.Close(&exitCode));
  EXPECT_EQ(exitCode, 0u);
}

// The AutoGen name edit starts hidden. Pattern shows it and Random name hides it again, so the two
// buttons act as a pair of choices.
TEST(WindowFromOutside, ClicksChangeTheWindowAsTheyWouldForAUser) {
  ForgetSettings();
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  HWND nameEdit = tessalo.Find("Edit", "AutoGen");
  ASSERT_NE(nameEdit, nullptr);
  EXPECT_FALSE(IsWindowVisible(nameEdit));

  SendMessageA(tessalo.Find("Button", "Pattern"), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(nameEdit));
  SendMessageA(tessalo.Find("Button", "Random name"), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(nameEdit));

  // With the default 50 files, the 4.7 GB preset makes the summary total 4.7 × 50 = 235.0 GB.
  SendMessageA(tessalo.Find("Button", "4.7 GB"), BM_CLICK, 0, 0);
  EXPECT_NE(tessalo.Find("Static", "File size: 4.7 GB / Total size: 235.0 GB"), nullptr);
  EXPECT_NE(tessalo.Find("Edit", "4812"), nullptr);

  // Cancel is hidden while nothing runs, yet BM_CLICK still reaches it. The test then expects the
  // status bar, found by its text, to read Canceling....
  HWND cancel = tessalo.Find("Button", "Cancel");
  EXPECT_FALSE(IsWindowVisible(cancel));
  SendMessageA(cancel, BM_CLICK, 0, 0);
  HWND status = tessalo.Find("msctls_statusbar32", "Canceling...");
  EXPECT_NE(status, nullptr) << "status bar text not readable from outside";
}

// The inner scope ends the first run before SavedValueCount reads the registry, so the count
// reflects what the program wrote on closing.
TEST(WindowFromOutside, SettingsSurviveARestart) {
  ForgetSettings();
  {
    RunningTessalo tessalo;
    ASSERT_NE(tessalo.MainWindow(), nullptr);
    SendMessageA(tessalo.Find("Button", "Pattern"), BM_CLICK, 0, 0);
    SendMessageA(tessalo.Find("Button", "KBytes"), BM_CLICK, 0, 0);
    SendMessageA(tessalo.Find("Edit", "AutoGen"), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("Sample"));
    SendMessageA(tessalo.Find("Edit", "50"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));
    SendMessageA(tessalo.Find("Button", "Enable bit rotting"), BM_CLICK, 0, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(tessalo.Close(&exitCode));
    EXPECT_EQ(exitCode, 0u);
  }
  // Exactly 21 values must be stored after a clean close.
  EXPECT_EQ(SavedValueCount(), 21u);

  // This second run starts without ForgetSettings, so every check below reads restored state.
  RunningTessalo again;
  ASSERT_NE(again.MainWindow(), nullptr);
  HWND name = again.Find("Edit", "Sample");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(IsWindowVisible(name)) << "the pattern panel shows again";
  EXPECT_NE(again.Find("Edit", "7"), nullptr);
  EXPECT_EQ(SendMessageA(again.Find("Button", "KBytes"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(again.Find("Button", "Enable bit rotting"), BM_GETCHECK, 0, 0),
            BST_UNCHECKED);
  // The default size field 1024 with KBytes chosen gives 1.0 MB per file, and 7 files give 7.0 MB
  // in total.
  EXPECT_NE(again.Find("Static", "File size: 1.0 MB / Total size: 7.0 MB"), nullptr);
  // Deletes the saved settings again so later tests do not start from this test's choices.
  ForgetSettings();
}

TEST(WindowFromOutside, WebButtonsAndLogoOpenTheMakersPages) {
  // Wine hands web addresses to the programs listed here; ours records them.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char* browser = CAPTURE_URL_SCRIPT;
  // The byte count includes the terminating NUL that REG_SZ data carries.
  RegSetValueExA(key, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browser),
                 static_cast<DWORD>(lstrlenA(browser) + 1));
  RegCloseKey(key);
  const char* logPath = URL_LOG_WINDOWS;
  // Removes any log left by an earlier run, so only the addresses opened in this run are read
  // back.
  DeleteFileA(logPath);

  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  SendMessageA(tessalo.Find("Button", "Support"), BM_CLICK, 0, 0);
  SendMessageA(tessalo.Find("Button", "More tools"), BM_CLICK, 0, 0);
  HWND logo = tessalo.Find("TImage", "");
  ASSERT_NE(logo, nullptr);
  // Posting queues the press and release and returns at once, so the test moves on to poll the log
  // while the program handles them.
  PostMessageA(logo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageA(logo, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));

  std::string opened;
  // Polls up to 100 times, 100 ms apart, for about ten seconds in all. It stops once three
  // newline-ended lines are present, rereading the whole file on each pass.
  for (int i = 0; i < 100; ++i) {
    std::ifstream log(logPath);
    std::stringstream content;
    content << log.rdbuf();
    opened = content.str();
    if (std::count(opened.begin(), opened.end(), '\n') >= 3) {
      break;
    }
    Wait(100);
  }
  // Order matters: first the Support button's forum page, then the home page from More tools, then
  // the home page again from the logo.
  EXPECT_EQ(opened,
            "https://www.tessalo.com/forum/viewforum.php?f=27\n"
            "https://www.tessalo.com/\n"
            "https://www.tessalo.com/\n");
}

}  // namespace
}  // namespace tessalo::testing

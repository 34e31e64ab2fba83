// Drives the real program from a second process, as a person or an
// accessibility tool would: by window class and caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "running_tessalo.h"

namespace tessalo::testing {
namespace {

TEST(WindowFromOutside, EveryControlIsFoundByClassAndCaption) {
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr) << "main window not found";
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
      {"Static", "File size: 100.0 MB / Total size: 500.0 MB"},
      {"Edit", "AutoGen"},
      {"Edit", "BIN"},
      {"Edit", "c:\\"},
      {"Edit", "5"},
      {"Edit", "100"},
      {"Edit", "Log:"},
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
  for (const Expected& e : expected) {
    EXPECT_NE(tessalo.Find(e.className, e.text), nullptr)
        << "no " << e.className << " \"" << e.text << "\"";
  }
  DWORD exitCode = 99;
  ASSERT_TRUE(tessalo.Close(&exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST(WindowFromOutside, ClicksChangeTheWindowAsTheyWouldForAUser) {
  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  HWND nameEdit = tessalo.Find("Edit", "AutoGen");
  ASSERT_NE(nameEdit, nullptr);
  EXPECT_FALSE(IsWindowVisible(nameEdit));

  SendMessageA(tessalo.Find("Button", "Pattern"), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(nameEdit));
  SendMessageA(tessalo.Find("Button", "Random name"), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(nameEdit));

  SendMessageA(tessalo.Find("Button", "4.7 GB"), BM_CLICK, 0, 0);
  EXPECT_NE(tessalo.Find("Static", "File size: 4.7 GB / Total size: 23.5 GB"), nullptr);
  EXPECT_NE(tessalo.Find("Edit", "4812"), nullptr);

  HWND cancel = tessalo.Find("Button", "Cancel");
  EXPECT_FALSE(IsWindowVisible(cancel));
  SendMessageA(cancel, BM_CLICK, 0, 0);
  HWND status = tessalo.Find("msctls_statusbar32", "Canceling...");
  EXPECT_NE(status, nullptr) << "status bar text not readable from outside";
}

TEST(WindowFromOutside, WebButtonsAndLogoOpenTheMakersPages) {
  // Wine hands web addresses to the programs listed here; ours records them.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char* browser = CAPTURE_URL_SCRIPT;
  RegSetValueExA(key, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browser),
                 static_cast<DWORD>(lstrlenA(browser) + 1));
  RegCloseKey(key);
  const char* logPath = URL_LOG_WINDOWS;
  DeleteFileA(logPath);

  RunningTessalo tessalo;
  ASSERT_NE(tessalo.MainWindow(), nullptr);
  SendMessageA(tessalo.Find("Button", "Support"), BM_CLICK, 0, 0);
  SendMessageA(tessalo.Find("Button", "More tools"), BM_CLICK, 0, 0);
  HWND logo = tessalo.Find("TImage", "");
  ASSERT_NE(logo, nullptr);
  PostMessageA(logo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageA(logo, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));

  std::string opened;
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
  EXPECT_EQ(opened,
            "https://www.tessalo.com/forum/viewforum.php?f=27\n"
            "https://www.tessalo.com/\n"
            "https://www.tessalo.com/\n");
}

}  // namespace
}  // namespace tessalo::testing

// The real Tessalo.exe on the test drives, driven from a second process as a
// person or an accessibility tool would: by window class and caption, keys,
// clicks and the mouse.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <regex>
#include <set>
#include <sstream>

#include "drives/disk_space_rows.h"
#include "drives/free_space_text.h"
#include "running_tessalo.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

// The first direct child of that class, and of that text when one is given.
HWND ChildOf(HWND parent, const char* className, const char* text = nullptr) {
  // Walks only the direct children in z-order, so controls nested deeper inside a child are not
  // found.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    // Class names are compared without regard to case, but the window text must match exactly.
    if (lstrcmpiA(name, className) == 0 && (text == nullptr || WindowText(child) == text)) {
      return child;
    }
  }
  return nullptr;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    // Text controls separate lines with CR LF, and getline splits only at LF, so the leftover CR
    // is dropped from each line.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// A real mouse movement, as the pointing device would report it.
void MoveMouseTo(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // SendInput takes absolute positions on a 0 to 65535 scale: on a screen 1920 pixels wide, x =
  // 959 becomes MulDiv(959, 65535, 1919), which is 32751.
  input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

std::vector<DriveSpace> PresentDrives() {
  std::vector<DriveSpace> present;
  // A drive counts as present only when GetDiskFreeSpaceExA succeeds, so drives that are not ready
  // are left out; available is the caller's share of the free space.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    ULARGE_INTEGER available{}, total{};
    std::string root = std::string(1, letter) + ":\\";
    if (GetDiskFreeSpaceExA(root.c_str(), &available, &total, nullptr)) {
      present.push_back({letter, true, static_cast<int64_t>(total.QuadPart),
                         static_cast<int64_t>(available.QuadPart)});
    }
  }
  return present;
}

struct Dialog {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};

class DriveToolsFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDrive(kScratchDrive);
    presentDrives_ = PresentDrives();
    // Removes the program's saved settings so that every test starts from defaults; the tear-down
    // removes whatever the run saved.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik");
    Start();
  }
  void Start() {
    // Each call starts a new process, which is how TheNextWipeTakesBackWhatAKilledOneLeft starts
    // the program again after killing it.
    tessalo_ = std::make_unique<RunningTessalo>();
    ASSERT_NE(tessalo_->MainWindow(), nullptr);
    GetWindowThreadProcessId(tessalo_->MainWindow(), &processId_);
    status_ = nullptr;
    // The main window shows up before its controls are all made.
    for (int i = 0; i < 200 && (status_ == nullptr || Page("Settings") == nullptr); ++i) {
      Wait(50);
      status_ = tessalo_->Find("msctls_statusbar32", "");
    }
    ASSERT_NE(status_, nullptr);
  }
  void TearDown() override {
    // Ending the running program first lets the registry key and the drive be cleared without the
    // program still using them.
    tessalo_.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik");
    ClearDrive(kScratchDrive);
  }

  HWND Page(const char* caption) { return tessalo_->Find("TTabSheet", caption); }

  // Picks the drive in a page's selector with the arrow keys, as a user would.
  void ChooseDrive(HWND page, char letter) {
    HWND combo = ChildOf(page, "ComboBoxEx32");
    ASSERT_NE(combo, nullptr);
    HWND list = FindWindowExA(combo, nullptr, "ComboBox", nullptr);
    ASSERT_NE(list, nullptr);
    DWORD drives = GetLogicalDrives();
    // Counts the logical drives below the letter to find its row, on the assumption that the
    // selector lists each logical drive in letter order; with C, D and K present, 'k' masks bits 0
    // to 9, which leaves C and D, so the index is 2.
    int index = __builtin_popcount(drives & ((1u << (letter - 'a')) - 1));
    ASSERT_TRUE(drives & (1u << (letter - 'a'))) << letter << ": is not listed";
    // Home moves to the first entry, so the Down presses count from a known start whatever was
    // chosen before.
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < index; ++i) {
      SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    }
  }
  void Type(HWND edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    // WM_SETTEXT replaces the whole text at once, instead of typing key by key.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The spin field of a settings group.
  HWND SettingOf(const char* group) { return ChildOf(tessalo_->Find("Button", group), "Edit"); }
  void Press(HWND page, const char* caption) {
    HWND button = ChildOf(page, "Button", caption);
    ASSERT_NE(button, nullptr) << caption;
    // The click is posted rather than sent, so the test does not block while the program runs a
    // long job or shows a modal box.
    PostMessageA(button, BM_CLICK, 0, 0);
  }

  // Every status text seen until one satisfies done, in order, repeats merged.
  std::vector<std::string> WatchStatus(const std::function<bool(const std::string&)>& done) {
    std::vector<std::string> seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls without sleeping until done is satisfied or 60 s pass; on a timeout the last entry is
    // not the awaited text, and callers check for that.
    while (std::chrono::steady_clock::now() < deadline) {
      std::string text = WindowText(status_);
      if (seen.empty() || seen.back() != text) {
        seen.push_back(text);
      }
      if (done(text)) {
        break;
      }
    }
    return seen;
  }

  // A message box of the program, when one appears within the time given.
  Dialog WaitForDialog(int milliseconds) {
    struct Search {
      DWORD process;
      HWND found;
    } search{processId_, nullptr};
    // Checks every 20 ms, so a wait of 10000 ms checks 501 times.
    for (int waited = 0; waited <= milliseconds; waited += 20) {
      EnumWindows(
          [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // "#32770" is the class of standard dialog boxes; only a visible one belonging to the
            // program's process counts.
            if (process == s->process && lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
              s->found = window;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) {
        // In a standard message box the message text sits in the static control with ID 0xFFFF,
        // while the caption is the dialog's own window text.
        return {search.found, WindowText(search.found),
                WindowText(GetDlgItem(search.found, 0xFFFF))};
      }
      Wait(20);
    }
    return {};
  }
  void Answer(const Dialog& dialog) {
    // IDOK closes the box as the OK button would; the loop then waits up to 100 × 20 ms for the
    // window to go.
    PostMessageA(dialog.window, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(dialog.window); ++i) {
      Wait(20);
    }
  }

  std::unique_ptr<RunningTessalo> tessalo_;
  // The drives from C to Z whose size can be read, taken as the program starts.
  std::vector<DriveSpace> presentDrives_;
  DWORD processId_ = 0;
  HWND status_ = nullptr;
};

TEST_F(DriveToolsFromOutside, TheWipeRunsItsPassesAndLeavesOnlyTheUsersFiles) {
  std::string folder = std::string(1, kScratchDrive) + ":\\wp_binary\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteTextFile(folder + "keep.txt", "the user's own");
  int64_t freeBefore = FreeBytesOf(kScratchDrive);

  HWND page = Page("Data wipe");
  ChooseDrive(page, kScratchDrive);
  // The label must already show the chosen drive's free space, formatted by FreeSpaceCaption.
  EXPECT_NE(ChildOf(page, "Static", FreeSpaceCaption(freeBefore, '.').c_str()), nullptr)
      << "the free-space label follows the choice";
  // The page's first Edit takes the number of passes (2 here), and the group's spin field takes
  // the file size in MB (1 here).
  Type(ChildOf(page, "Edit"), "2");
  Type(SettingOf("Data wipe"), "1");
  Press(page, "Wipe free space");
  std::vector<std::string> seen = WatchStatus([](const std::string& s) { return s == "Done"; });

  ASSERT_EQ(seen.back(), "Done");
  // A progress line gives pass 1 or 2, the file count, and a speed that is either "-" or a number
  // with at most one decimal place.
  const std::regex line(R"(Pass: ([12])    -    (\d+) of (\d+)\.  Speed: (-|\d+(\.\d)?MB/sec))");
  int lastPass = 0;
  int lines = 0;
  for (const std::string& text : seen) {
    std::smatch match;
    if (std::regex_match(text, match, line)) {
      ++lines;
      int pass = std::stoi(match[1]);
      // Passes may repeat from one line to the next but must never go back.
      EXPECT_GE(pass, lastPass) << text;
      lastPass = pass;
    } else {
      EXPECT_TRUE(text.empty() || text == "Done") << "unexpected status: " << text;
    }
  }
  EXPECT_GT(lines, 0) << "no progress seen";
  // Only the user's folder and its file remain, so every file the wipe wrote was removed and all
  // the space came back.
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{"wp_binary"});
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(ReadTextFile(folder + "keep.txt"), "the user's own");
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  EXPECT_EQ(TrashEntries(), std::vector<std::string>{});
}

TEST_F(DriveToolsFromOutside, TheSpeedTestLogsBothSpeedsOrWarnsWhenTheDriveIsTooSmall) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  HWND page = Page("Drive speed");
  ChooseDrive(page, kScratchDrive);
  Type(SettingOf("Drive speed"), "2");
  Press(page, "Speed me");
  WatchStatus([](const std::string& s) { return s == "Done"; });
  ASSERT_EQ(WindowText(status_), "Done");

  HWND log = ChildOf(page, "Edit");
  ASSERT_NE(log, nullptr);
  std::vector<std::string> lines = Lines(WindowText(log));
  // The first run gives nine lines: seven fixed header lines, then one write speed line and one
  // read speed line.
  ASSERT_EQ(lines.size(), 9u) << WindowText(log);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"Log:", "", "", "Drive K:   -   [tessalo test]",
                                      "Free space: 0.02GB", "OS buffer: disabled", ""}));
  EXPECT_TRUE(
      std::regex_match(lines[7], std::regex(R"( {10}Write speed: (more than )?[\d.]+MB/sec)")))
      << lines[7];
  EXPECT_TRUE(
      std::regex_match(lines[8], std::regex(R"( {10}Read speed: (more than )?[\d.]+MB/sec)")))
      << lines[8];
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);

  // A size of 64 is more than the roughly 0.02 GB free on the scratch drive, so the write test
  // warns instead of running.
  Type(SettingOf("Drive speed"), "64");
  Press(page, "Speed me");
  Dialog warning = WaitForDialog(10000);
  ASSERT_NE(warning.window, nullptr) << "no warning";
  EXPECT_EQ(warning.caption, "Warning");
  EXPECT_EQ(warning.text, "Not enough free space to perform the write test");
  Answer(warning);
  WatchStatus([](const std::string& s) { return s == "Done"; });
  EXPECT_EQ(WindowText(status_), "Done");
  lines = Lines(WindowText(log));
  // The second run adds six lines to the nine of the first, and the log ends with a blank line
  // where a speed line would otherwise follow.
  ASSERT_EQ(lines.size(), 15u) << WindowText(log);
  EXPECT_EQ(lines[13], "OS buffer: disabled");
  EXPECT_EQ(lines.back(), "") << "no speed line after the warning";
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
}

TEST_F(DriveToolsFromOutside, DrivesThatCannotBeWipedAreToldWithoutSystemDialogs) {
  struct Case {
    char drive;
    const char* message;
  } cases[] = {
      {kNotReadyDrive, "Disk not ready!"},
      {kReadOnlyDrive, "Disk is write protected!"},
  };
  HWND page = Page("Data wipe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ChooseDrive(page, c.drive);
    Press(page, "Wipe free space");
    Dialog dialog = WaitForDialog(10000);
    ASSERT_NE(dialog.window, nullptr);
    EXPECT_EQ(dialog.caption, "Error");
    EXPECT_EQ(dialog.text, c.message);
    Answer(dialog);
    // A one-second quiet wait shows that no second box, such as one from the system, follows the
    // program's own error.
    Dialog another = WaitForDialog(1000);
    EXPECT_EQ(another.window, nullptr)
        << "another dialog: " << another.caption << ": " << another.text;
    // A refused wipe writes nothing to the drive root.
    EXPECT_EQ(FolderEntries(std::string(1, c.drive) + ":\\"), std::vector<std::string>{});
  }
}

TEST_F(DriveToolsFromOutside, TheDiskSpaceTabShowsOneBarPerDriveWithItsHint) {
  HWND panel = tessalo_->Find("TFreeDiskSpace", "");
  ASSERT_NE(panel, nullptr);
  HWND tabs = tessalo_->Find("SysTabControl32", "");
  // Tab index 3 is the fourth tab; the 300 ms wait gives the panel time to show before its
  // visibility is checked.
  SendMessageA(tabs, TCM_SETCURFOCUS, 3, 0);
  Wait(300);
  ASSERT_TRUE(IsWindowVisible(panel)) << "the Disk space tab did not open";

  int nextTop = kFirstNextTop;
  std::vector<DiskSpaceRow> expected = LayOutDiskSpaceRows(presentDrives_, '.', nextTop);

  std::vector<HWND> labels, bars;
  for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    // The bold title is the only static control skipped, so labels and bars pair up row by row in
    // z-order.
    if (lstrcmpiA(name, "Static") == 0 && WindowText(child) != "Free disk space:") {
      labels.push_back(child);
    } else if (lstrcmpiA(name, PROGRESS_CLASSA) == 0) {
      bars.push_back(child);
    }
  }
  ASSERT_EQ(labels.size(), expected.size());
  ASSERT_EQ(bars.size(), expected.size());
  // Converts a window's screen position into the panel's client coordinates, the same ones the
  // expected layout uses.
  auto topOf = [&](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT p{r.left, r.top};
    ScreenToClient(panel, &p);
    return p.y;
  };
  HWND panelDriveBar = nullptr;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].caption);
    EXPECT_EQ(WindowText(labels[i]), expected[i].caption);
    EXPECT_EQ(topOf(labels[i]), expected[i].labelTop);
    EXPECT_EQ(topOf(bars[i]), expected[i].bar.top);
    // Only the test drives hold still; the host's disks change under other programs.
    if (IsTestDrive(expected[i].caption[0])) {
      EXPECT_EQ(SendMessageA(bars[i], PBM_GETPOS, 0, 0), expected[i].position);
    }
    if (expected[i].caption == "P:") {
      panelDriveBar = bars[i];
    }
  }
  ASSERT_NE(panelDriveBar, nullptr);
  // The panel drive's bar stands at 75, as FreeDiskSpaceTest expects.
  EXPECT_EQ(SendMessageA(panelDriveBar, PBM_GETPOS, 0, 0), 75);

  // The hint shows when the mouse rests on the bar: every movement restarts its delay.
  RECT bar;
  GetWindowRect(panelDriveBar, &bar);
  std::string hint;
  for (int attempt = 0; attempt < 3 && hint.empty(); ++attempt) {
    // Each attempt moves the mouse one pixel further, so it is a real movement that restarts the
    // hint's delay.
    MoveMouseTo((bar.left + bar.right) / 2 + attempt, (bar.top + bar.bottom) / 2);
    for (int waited = 0; waited < 3000 && hint.empty(); waited += 100) {
      Wait(100);
      HWND tip = nullptr;
      // Tooltips are top-level windows, so all of them are enumerated and only a visible one
      // belonging to the program's process is read.
      while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(tip, &process);
        if (process == processId_ && IsWindowVisible(tip)) {
          hint = WindowText(tip);
        }
      }
    }
  }
  EXPECT_EQ(hint, "[Drive P:]   0.74GB of 1GB free.");
}

// A saved setting, or -1 when there is none.
int SavedInt(const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  // Any failure, whether the value is absent or is not a DWORD, gives -1.
  if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik", name, RRF_RT_REG_DWORD, nullptr,
                   &value, &size) != ERROR_SUCCESS) {
    return -1;
  }
  return static_cast<int>(value);
}

bool IsProgress(const std::string& status) {
  // An rfind starting at position 0 is a prefix test: it is true only when the status begins with
  // "Pass: ".
  return status.rfind("Pass: ", 0) == 0;
}

class EndingDuringAWipe : public DriveToolsFromOutside {
 protected:
  // A wipe that would run for a long while: 64 passes in 1 MB files.
  void StartLongWipe() {
    HWND page = Page("Data wipe");
    ChooseDrive(page, kScratchDrive);
    Type(ChildOf(page, "Edit"), "64");
    Type(SettingOf("Data wipe"), "1");
    Press(page, "Wipe free space");
    // The status must reach a progress line before the test goes on to end the program in the
    // middle of the wipe.
    ASSERT_TRUE(IsProgress(WatchStatus(IsProgress).back())) << "the wipe did not start";
  }
  // The status texts until the process ends (none when it ends at once),
  // with a generous bound; `ended` tells whether it did.
  std::vector<std::string> StatusUntilTheEnd(bool& ended) {
    std::vector<std::string> seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      std::string text = WindowText(status_);
      // Unlike WatchStatus, this skips empty texts, so only real messages are kept.
      if (!text.empty() && (seen.empty() || seen.back() != text)) {
        seen.push_back(text);
      }
      // WaitForEnd(20) also serves as the pause between polls of the status bar.
      ended = tessalo_->WaitForEnd(20);
    }
    return seen;
  }
  // The file being written when the window heard of the end is the last: its
  // progress may still show (the status read before may be one file behind).
  static void ExpectNoFurtherFile(const std::string& lastBefore,
                                  const std::vector<std::string>& after) {
    std::vector<std::string> progress;
    for (const std::string& text : after) {
      if (IsProgress(text) && text != lastBefore) {
        progress.push_back(text);
      }
    }
    // The message, with its call to back(), is streamed only when the check fails, and then at
    // least two entries exist.
    EXPECT_LE(progress.size(), 1u) << "the wipe went on up to: " << progress.back();
  }
};

TEST_F(EndingDuringAWipe, ClosingTheWindowCancelsTheWipeRemovesItsFilesAndSavesTheSettings) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  StartLongWipe();
  std::string lastBefore = WindowText(status_);
  PostMessageA(tessalo_->MainWindow(), WM_CLOSE, 0, 0);
  bool ended = false;
  std::vector<std::string> after = StatusUntilTheEnd(ended);

  ASSERT_TRUE(ended) << "the process goes on after its window was closed";
  ExpectNoFurtherFile(lastBefore, after);
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  EXPECT_EQ(TrashEntries(), std::vector<std::string>{});
  EXPECT_EQ(SavedInt("spnPass"), 64);
}

TEST_F(EndingDuringAWipe, TheEndOfTheSessionCancelsTheWipeAndSavesTheSettingsBeforeItEnds) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  StartLongWipe();
  std::string lastBefore = WindowText(status_);
  // As Windows does when the user logs off: first the question, then the end.
  DWORD_PTR answer = 0;
  // SendMessageTimeoutA returns 0 when it times out; a nonzero answer means the program lets the
  // session end.
  ASSERT_NE(SendMessageTimeoutA(tessalo_->MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                10000, &answer),
            0);
  EXPECT_NE(answer, 0u) << "the program may not refuse the end of the session";
  ASSERT_NE(SendMessageTimeoutA(tessalo_->MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000,
                                &answer),
            0);
  // From here on Windows may end the process at any moment.
  EXPECT_EQ(SavedInt("spnPass"), 64) << "the settings were not saved in time";

  bool ended = false;
  std::vector<std::string> after = StatusUntilTheEnd(ended);
  ASSERT_TRUE(ended) << "the process goes on after the end of the session";
  ExpectNoFurtherFile(lastBefore, after);
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
}

TEST_F(EndingDuringAWipe, TheNextWipeTakesBackWhatAKilledOneLeft) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  StartLongWipe();
  // Destroying the handle kills the process without letting it clean up, so the wipe's folder and
  // files stay on the drive.
  tessalo_.reset();  // killed, as by the task manager or a power cut
  ASSERT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{"wp_binary"});
  ASSERT_NE(FolderEntries(std::string(1, kScratchDrive) + ":\\wp_binary\\").size(), 0u);

  Start();
  HWND page = Page("Data wipe");
  ChooseDrive(page, kScratchDrive);
  Type(ChildOf(page, "Edit"), "1");
  Type(SettingOf("Data wipe"), "8");
  Press(page, "Wipe free space");
  // A one-pass wipe with 8 MB files must also remove what the killed wipe left, so the drive ends
  // empty with all its space back.
  ASSERT_EQ(WatchStatus([](const std::string& s) { return s == "Done"; }).back(), "Done");
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
}

}  // namespace
}  // namespace tessalo::testing

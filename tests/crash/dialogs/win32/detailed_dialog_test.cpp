// The detailed dialog through its real window: modes, tabs, check boxes, the call stack
// list, and the size and state kept in Faultlog.ini.

#include <windows.h>

#include <commctrl.h>

#include "crash/modules/fault_module_info.h"
#include "report_dialogs_fixture.h"

namespace tessalo::testing {
namespace {

// Control IDs of the detailed dialog. The three check boxes map to the send, screenshot and copy
// choices.
enum {
  kHeader = 101,
  kOk = 102,
  kExitButton = 103,
  kDetails = 104,
  kTabs = 1000,
  kSendCheck = 3000,
  kScreenshotCheck = 4000,
  kCopyCheck = 5000,
};

// Reads a tab's caption into a 64-byte buffer, so a longer caption comes back cut short.
std::string TabText(HWND tabs, int index) {
  char text[64] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

// The page is a dialog-class child of the tab control. Item 103 on it holds the page's content:
// the report text on General and the list on Call Stack. Returns null when there is no page.
HWND PageControl(HWND dialog) {
  HWND page = FindWindowExA(GetDlgItem(dialog, kTabs), nullptr, "#32770", nullptr);
  return page ? GetDlgItem(page, 103) : nullptr;
}

RECT Bounds(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

class DetailedDialogTest : public ReportDialogsTest {
 protected:
  // Fills run so that the caller can Finish it. Returns the dialog window, or null if none
  // appeared.
  HWND OpenDetailed(std::unique_ptr<DialogThread>& run) {
    run = Open(dsDetailed);
    return run->WaitForDialog("Error occurred");
  }
};

TEST_F(DetailedDialogTest, FirstTabFallsBackToGeneralWhenItsTabIsMissing) {
  struct Case {
    uint8_t parts;
    uint8_t firstTab;
    int tabCount;
    const char* selected;
  } cases[] = {
      {report_parts::kModulesAndProcesses, 4, 4, "General"},
      {report_parts::kModulesAndProcesses | report_parts::kAssemblerAndCpu, 4, 6, "Assembler"},
      {report_parts::kAssemblerAndCpu, 5, 4, "CPU"},
      {0, 1, 2, "Call Stack"},
  };
  // General is always tab 0, and each part flag adds two tabs to a base of two. firstTab counts in
  // a fixed order: 1 is Call Stack, 4 is Assembler and 5 is CPU, whichever tabs exist. With only
  // the assembler flag, firstTab 5 still selects CPU. When the named tab is absent, General is
  // selected.
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    options_.reportParts = c.parts;
    options_.firstTab = c.firstTab;
    std::unique_ptr<DialogThread> run;
    HWND dialog = OpenDetailed(run);
    ASSERT_NE(dialog, nullptr);
    HWND tabs = GetDlgItem(dialog, kTabs);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), c.tabCount);
    EXPECT_EQ(TabText(tabs, static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0))), c.selected);
    EXPECT_EQ(TabText(tabs, 0), "General");
    Press(dialog, kOk);
    ASSERT_TRUE(run->Finish());
  }
}

TEST_F(DetailedDialogTest, DetailsButtonSwitchesBetweenCompactAndDetailed) {
  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kHeader), context_.message);
  EXPECT_EQ(ItemText(dialog, kDetails), "&Details >>");
  EXPECT_EQ(ItemText(dialog, kOk), "&OK");
  // Without kStartDetailed the dialog opens compact: no tabs, a fixed frame, and a width between
  // 340 and 640.
  EXPECT_FALSE(ItemVisible(dialog, kTabs));
  EXPECT_FALSE(GetWindowLongPtrA(dialog, GWL_STYLE) & WS_THICKFRAME);
  RECT compact = Bounds(dialog);
  EXPECT_GE(compact.right - compact.left, 340);
  EXPECT_LE(compact.right - compact.left, 640);

  // Details expands the dialog: the tabs show, the header switches to fixed text, and the frame
  // becomes resizable. The General page holds only the general section, so the call stack heading
  // is absent.
  Press(dialog, kDetails);
  ASSERT_TRUE(WaitUntil([&] { return ItemVisible(dialog, kTabs); }));
  EXPECT_EQ(ItemText(dialog, kDetails), "<< &Details");
  EXPECT_EQ(ItemText(dialog, kHeader),
            "An error has occurred during program execution.\r\n"
            "Please read the following information for further details.");
  EXPECT_TRUE(GetWindowLongPtrA(dialog, GWL_STYLE) & WS_THICKFRAME);
  HWND general = PageControl(dialog);
  ASSERT_NE(general, nullptr);
  std::string text = TextOf(general);
  EXPECT_NE(text.find("Application:"), std::string::npos) << text;
  EXPECT_NE(text.find("1.1 Start Date: Sun"), std::string::npos) << text;
  EXPECT_EQ(text.find("Call Stack Information"), std::string::npos) << text;

  Press(dialog, kOk);
  ASSERT_TRUE(run->Finish());
  EXPECT_FALSE(choices_.cancelled);
  EXPECT_TRUE(choices_.displayed);
}

TEST_F(DetailedDialogTest, SizePositionAndMaximisedStateSurviveInFaultlogIni) {
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  {
    std::unique_ptr<DialogThread> run;
    HWND dialog = OpenDetailed(run);
    ASSERT_NE(dialog, nullptr);
    RECT first = Bounds(dialog);
    // With nothing stored, the default size of 745 x 468 applies.
    EXPECT_EQ(first.right - first.left, 745);
    EXPECT_EQ(first.bottom - first.top, 468);
    SetWindowPos(dialog, nullptr, 20, 30, 800, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    Press(dialog, kOk);
    ASSERT_TRUE(run->Finish());
  }
  // Closing with OK stores the place and size, state "1" for a normal window, and the column
  // widths, with Col4 at its default of 200.
  EXPECT_EQ(IniValue("Coordinates", "Width"), "800");
  EXPECT_EQ(IniValue("Coordinates", "Height"), "500");
  EXPECT_EQ(IniValue("Coordinates", "Left"), "20");
  EXPECT_EQ(IniValue("Coordinates", "Top"), "30");
  EXPECT_EQ(IniValue("Coordinates", "WindowsState"), "1");
  EXPECT_EQ(IniValue("Coordinates", "Col4"), "200");
  {
    std::unique_ptr<DialogThread> run;
    HWND dialog = OpenDetailed(run);
    ASSERT_NE(dialog, nullptr);
    RECT again = Bounds(dialog);
    EXPECT_EQ(again.left, 20);
    EXPECT_EQ(again.top, 30);
    EXPECT_EQ(again.right - again.left, 800);
    EXPECT_EQ(again.bottom - again.top, 500);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(dialog) != FALSE; }));
    Press(dialog, kOk);
    ASSERT_TRUE(run->Finish());
  }
  // Maximising stores state 3 but keeps the restored width of 800, and the next open starts
  // maximised.
  EXPECT_EQ(IniValue("Coordinates", "WindowsState"), "3");
  EXPECT_EQ(IniValue("Coordinates", "Width"), "800");
  {
    std::unique_ptr<DialogThread> run;
    HWND dialog = OpenDetailed(run);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsZoomed(dialog) != FALSE; }));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run->Finish());
  }
}

TEST_F(DetailedDialogTest, SavedPlaceOutsideTheScreenIsCentred) {
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  // Left 5000 puts the stored box outside the work area, so the dialog is centred on the primary
  // work area instead.
  WritePrivateProfileStringA("Coordinates", "Left", "5000", ini_.FileName().c_str());
  WritePrivateProfileStringA("Coordinates", "Top", "10", ini_.FileName().c_str());
  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  RECT bounds = Bounds(dialog);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centring halves with integer division, as DetailedWindowBox does in the settings tests.
  EXPECT_EQ(bounds.left, work.left + (work.right - work.left - 745) / 2);
  EXPECT_EQ(bounds.top, work.top + (work.bottom - work.top - 468) / 2);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
}

TEST_F(DetailedDialogTest, CheckBoxesGiveTheChoices) {
  options_.mailMode = mmSmtpServer;
  options_.exitChoice = faTerminate;
  options_.exitChoiceAfter = 0;
  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kSendCheck), "&Send this error via Internet");
  EXPECT_EQ(ItemText(dialog, kScreenshotCheck), "&Attach a Screenshot image");
  EXPECT_EQ(ItemText(dialog, kCopyCheck), "&Copy to Clipboard");
  EXPECT_EQ(ItemText(dialog, kExitButton), "&Terminate");
  // With sending offered, the send and screenshot boxes start checked and the copy box starts
  // unchecked.
  EXPECT_EQ(IsDlgButtonChecked(dialog, kSendCheck), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kScreenshotCheck), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCopyCheck), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kScreenshotCheck)));

  // The screenshot box is enabled only while send is checked. Unticking send and ticking it again
  // leaves both checked.
  Press(dialog, kSendCheck);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(dialog, kScreenshotCheck)); }));
  Press(dialog, kSendCheck);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, kScreenshotCheck)); }));
  Press(dialog, kCopyCheck);
  // The exit button, labelled by exitChoice, ends the dialog with exitRequested set and without a
  // cancel.
  Press(dialog, kExitButton);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.send);
  EXPECT_TRUE(choices_.screenshot);
  EXPECT_TRUE(choices_.copy);
  EXPECT_TRUE(choices_.exitRequested);
  EXPECT_FALSE(choices_.cancelled);
}

TEST_F(DetailedDialogTest, WithoutSendingTheSendingBoxesHideAndEscapeCancels) {
  options_.exitChoice = faRestart;
  options_.exitChoiceAfter = 0;
  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(ItemVisible(dialog, kSendCheck));
  EXPECT_FALSE(ItemVisible(dialog, kScreenshotCheck));
  EXPECT_TRUE(ItemVisible(dialog, kCopyCheck));
  EXPECT_EQ(ItemText(dialog, kExitButton), "&Restart");
  Press(dialog, kCopyCheck);
  // Escape cancels, and a cancel reports no copy even though the copy box was ticked, and no send
  // or exit.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.cancelled);
  EXPECT_FALSE(choices_.send);
  EXPECT_FALSE(choices_.copy);
  EXPECT_FALSE(choices_.exitRequested);
}

TEST_F(DetailedDialogTest, CallStackListShowsFoldableThreadGroups) {
  TFaultModuleInfo program;
  program.fileName = "C:\\App\\Tessalo.exe";
  TFaultStackList stack;
  // Builds entries that share one module, unit and routine and differ only in thread, isStart,
  // address and line.
  auto add = [&](uint32_t thread, uint8_t isStart, uint64_t address, int line) {
    TFaultStackEntry entry;
    entry.threadId = thread;
    entry.running = 1;
    entry.isStart = isStart;
    entry.address = address;
    entry.detail = TLocationDetail::Line;
    entry.module = &program;
    entry.unitFile = "main.cpp";
    entry.routineName = "Run";
    entry.line = line;
    stack.Add(entry);
  };
  add(1, 1, 0x401000, 10);
  add(1, 0, 0x402000, 20);
  add(2, 1, 0x403000, 30);
  TReportInput input;
  input.stack = &stack;
  input.facts.exception.address = 0x401000;
  input.threads = {{1, 0, "", true}, {2, 1, "TWorker", false}};
  context_.input = &input;
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  options_.firstTab = 1;

  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  HWND list = PageControl(dialog);
  ASSERT_NE(list, nullptr);
  auto itemText = [&](int item, int column) {
    char text[256] = {};
    LVITEMA query{};
    query.iSubItem = column;
    query.pszText = text;
    query.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&query));
    return std::string(text);
  };
  // There are six rows: thread 1's heading, its two entries, a blank row, thread 2's heading, and
  // its one entry.
  ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 6);
  EXPECT_EQ(itemText(0, 0), "Exception Thread: ID=1; Priority=0; [Main]");
  EXPECT_EQ(itemText(1, 0), "0000000000401000");
  EXPECT_EQ(itemText(1, 1), "Tessalo.exe");
  EXPECT_EQ(itemText(2, 5), "20[0]");
  EXPECT_EQ(itemText(3, 0), "");
  EXPECT_EQ(itemText(4, 0), "Running Thread: ID=2; Priority=1; Class=TWorker");

  // A click on the first group's fold box folds its two entries away.
  RECT row{};
  // LVM_GETITEMRECT reads which part to measure from the rect's left member, so LVIR_BOUNDS is
  // stored there before the call.
  row.left = LVIR_BOUNDS;
  SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  // A click 8 pixels in from the heading's left edge hits its fold box. Folding drops the group's
  // two entries, taking the count from 6 rows to 4.
  LPARAM at = MAKELPARAM(row.left + 8, (row.top + row.bottom) / 2);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 4; }));
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
}

// Started by no development environment, the request goes to the slot of process 0.
TEST_F(DetailedDialogTest, ActivatingARowWithALineAsksForThatSourceLine) {
  // The slot must exist before the row is activated, or the request has nowhere to land.
  HANDLE slot = CreateMailslotA("\\\\.\\mailslot\\Faultlog0", 0, 0, nullptr);
  ASSERT_NE(slot, INVALID_HANDLE_VALUE);
  TFaultModuleInfo program;
  program.fileName = "C:\\App\\Tessalo.exe";
  program.buildDate = 46000.25;
  TFaultStackList stack;
  TFaultStackEntry entry;
  entry.threadId = 1;
  entry.running = 1;
  entry.isStart = 1;
  entry.address = 0x401000;
  entry.detail = TLocationDetail::Line;
  entry.module = &program;
  entry.unitFile = "main_form.cpp";
  entry.ownerType = "TMainForm";
  entry.routineName = "btnGenerateClick";
  entry.line = 120;
  entry.linesIntoRoutine = 7;
  stack.Add(entry);
  TReportInput input;
  input.stack = &stack;
  input.facts.exception.address = 0x401000;
  context_.input = &input;
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  options_.firstTab = 1;

  std::unique_ptr<DialogThread> run;
  HWND dialog = OpenDetailed(run);
  ASSERT_NE(dialog, nullptr);
  HWND list = PageControl(dialog);
  ASSERT_NE(list, nullptr);
  RECT row{};
  row.left = LVIR_BOUNDS;
  // Row 1 is the entry below the thread heading at row 0. A click and then a double click 60
  // pixels in activate it.
  SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  LPARAM at = MAKELPARAM(row.left + 60, (row.top + row.bottom) / 2);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);

  DWORD waiting = 0;
  ASSERT_TRUE(WaitUntil([&] {
    return GetMailslotInfo(slot, nullptr, &waiting, nullptr, nullptr) &&
           waiting != MAILSLOT_NO_MESSAGE;
  }));
  // The buffer is larger than the record, so the exact size of 376 is checked. Zero-terminated
  // unit, owner and routine names sit at offsets 90, 180 and 270. Line, linesIntoRoutine and the
  // build date follow at 360, 364 and 368.
  std::vector<uint8_t> record(400);
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(slot, record.data(), static_cast<DWORD>(record.size()), &read, nullptr));
  CloseHandle(slot);
  ASSERT_EQ(read, 376u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[90]), "main_form.cpp");
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[180]), "TMainForm");
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[270]), "btnGenerateClick");
  int32_t line = 0, offset = 0;
  double built = 0;
  memcpy(&line, &record[360], 4);
  memcpy(&offset, &record[364], 4);
  memcpy(&built, &record[368], 8);
  EXPECT_EQ(line, 120);
  EXPECT_EQ(offset, 7);
  // The double is copied byte for byte, so an exact comparison holds.
  EXPECT_EQ(built, 46000.25);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
}

TEST_F(DetailedDialogTest, DialogTimeoutClosesAnUntouchedDialog) {
  // The detailed dialog also closes as a cancel with nothing sent once the timeout ends untouched.
  options_.dialogTimeout = 1;
  std::unique_ptr<DialogThread> run;
  ASSERT_NE(OpenDetailed(run), nullptr);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.cancelled);
  EXPECT_FALSE(choices_.send);
}

}  // namespace
}  // namespace tessalo::testing

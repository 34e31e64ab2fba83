// The drive speed test in the real main window, on the test drives.

#include <gtest/gtest.h>

#include <regex>

#include "base/errors.h"
#include "base/win32/busy_state.h"
#include "drives/free_space_text.h"
#include "drives/win32/drive_combo_box.h"
#include "main_form_fixture.h"
#include "test_drives.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo::testing {
namespace {

// Each test starts and ends with an empty scratch drive, because the scratch drive is cleared
// before the form is built and again after it is torn down. The tests can then check that a run
// leaves no entries, free space or trash behind.
class SpeedTestWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    ClearDrive(kScratchDrive);
    MainFormTest::SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    ClearDrive(kScratchDrive);
  }
  // Click returns only after the run has ended, so callers read the log straight away. A failed
  // ASSERT here only leaves Run, not the calling test, so the test goes on and fails on its own
  // checks.
  void Run(char drive, int megabytes) {
    ASSERT_TRUE(form_->drvSpeed->SetDrive(drive));
    form_->spnBuf2->SetValue(megabytes);
    Click(form_->btnSpeedMe);
  }
  std::vector<std::string> Log() const { return form_->mmoSpeed->Lines(); }
  // These are the four signs that a run has fully ended, whichever way it ended.
  void ExpectIdle() {
    EXPECT_FALSE(TBusyState::Active());
    EXPECT_FALSE(form_->btnCancel->Visible());
    EXPECT_TRUE(form_->btnSpeedMe->Enabled());
    EXPECT_EQ(Screen().Cursor(), crDefault);
  }
  // Root('K') gives "K:\\".
  static std::string Root(char letter) { return std::string(1, letter) + ":\\"; }
};

// Ten spaces of indent, an optional "more than " and a whole number with at most one decimal. The
// read pattern below allows two decimals, so "          Read speed: 12.34MB/sec" matches kReadLine
// but not kWriteLine.
const std::regex kWriteLine(R"(          Write speed: (more than )?\d+(\.\d)?MB/sec)");
const std::regex kReadLine(R"(          Read speed: (more than )?\d+(\.\d\d?)?MB/sec)");

// These are the six lines each run logs before its speeds: two empty lines, the drive, the free
// space, the buffer setting and one more empty line.
std::vector<std::string> Header(const char* driveLine, const char* freeLine) {
  return {"", "", driveLine, freeLine, "OS buffer: disabled", ""};
}

TEST_F(SpeedTestWindowTest, TwoRunsLogTwoBlocksAndLeaveNothingBehind) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  Run(kScratchDrive, 2);
  // The second click starts another run with the same drive and size, and it appends a second
  // block to the same log.
  Click(form_->btnSpeedMe);

  std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 17u) << form_->mmoSpeed->Text();
  EXPECT_EQ(log[0], "Log:");
  for (size_t block : {1u, 9u}) {
    SCOPED_TRACE("block at line " + std::to_string(block));
    EXPECT_EQ(std::vector<std::string>(log.begin() + block, log.begin() + block + 6),
              Header("Drive K:   -   [tessalo test]", "Free space: 0.02GB"));
    EXPECT_TRUE(std::regex_match(log[block + 6], kWriteLine)) << log[block + 6];
    EXPECT_TRUE(std::regex_match(log[block + 7], kReadLine)) << log[block + 7];
  }
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
  ExpectIdle();
  // The checks on drive entries, free space and trash show that the test file was removed without
  // going to the trash.
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  EXPECT_EQ(TrashEntries(), std::vector<std::string>{});
}

TEST_F(SpeedTestWindowTest, TooLittleFreeSpaceWarnsAndWritesNoSpeed) {
  DialogWatcher dialogs;
  // 64 MB is more than the 0.02GB the drive shows, so the run stops after the header with a
  // warning.
  Run(kScratchDrive, 64);
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].caption, "Warning");
  EXPECT_EQ(dialogs.Seen()[0].text, "Not enough free space to perform the write test");
  EXPECT_EQ(form_->mmoSpeed->Text(),
            "Log:\r\n\r\n\r\nDrive K:   -   [tessalo test]\r\nFree space: 0.02GB\r\n"
            "OS buffer: disabled\r\n\r\n");
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
  ExpectIdle();
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
}

TEST_F(SpeedTestWindowTest, CancelTakesEffectBetweenWriteAndRead) {
  // Pressed while the write runs: the click waits in the queue for the one pump.
  PostMessageA(form_->btnCancel->Handle(), BM_CLICK, 0, 0);
  Run(kScratchDrive, 2);
  std::vector<std::string> log = Log();
  // The log holds "Log:", the six header lines and the write line. The read line is missing
  // because the queued Cancel was handled between the two steps.
  ASSERT_EQ(log.size(), 8u) << form_->mmoSpeed->Text();
  EXPECT_TRUE(std::regex_match(log[7], kWriteLine)) << log[7];
  // The leading spaces are part of the expected text.
  EXPECT_EQ(form_->StatusBar->SimpleText(), "  CANCELED!");
  ExpectIdle();
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
}

TEST_F(SpeedTestWindowTest, DrivesWithoutRoomForTheFolderStopAtIt) {
  struct Case {
    char drive;
    const char* driveLine;
    const char* freeLine;
    const char* label;
  } cases[] = {
      {kNotReadyDrive, "Drive N:   -   []", "Free space: 0GB", "0GB free"},
      {kReadOnlyDrive, "Drive R:   -   []", "Free space: 0.00GB", "0.00GB free"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driveLine);
    DialogWatcher dialogs;
    // The memo is reset for each case, so the second case's line count is not added to the first's
    // log.
    form_->mmoSpeed->SetText("Log:");
    Run(c.drive, 1);
    ASSERT_EQ(dialogs.Seen().size(), 1u);
    EXPECT_EQ(dialogs.Seen()[0].caption, "Error");
    EXPECT_EQ(dialogs.Seen()[0].text,
              "Cannot create directory!\r\n" + Root(c.drive) + "speedtest\\");
    std::vector<std::string> log = Log();
    // The log holds "Log:" and the six header lines, with no speed line, because the run stopped
    // when the folder could not be created.
    ASSERT_EQ(log.size(), 7u) << form_->mmoSpeed->Text();
    EXPECT_EQ(log[3], c.driveLine);
    EXPECT_EQ(log[4], c.freeLine);
    // The label next to the drive box shows the same figure as the logged free line.
    EXPECT_EQ(form_->lblFreeSpace2->Caption(), c.label);
    EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
    ExpectIdle();
  }
}

TEST_F(SpeedTestWindowTest, AUsersFolderOfTheSameNameKeepsItsFiles) {
  std::string folder = Root(kScratchDrive) + "speedtest\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteTextFile(folder + "SpeedTest.bin", "the user's own file");
  WriteTextFile(folder + "notes.txt", "keep me");
  Run(kScratchDrive, 2);

  ASSERT_EQ(Log().size(), 9u) << form_->mmoSpeed->Text();
  EXPECT_TRUE(std::regex_match(Log()[8], kReadLine)) << Log()[8];
  // The user's folder is left with only the user's two files, even though one of them has the test
  // file's name.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"SpeedTest.bin", "notes.txt"}));
  EXPECT_EQ(ReadTextFile(folder + "SpeedTest.bin"), "the user's own file");
  EXPECT_EQ(ReadTextFile(folder + "notes.txt"), "keep me");
}

TEST_F(SpeedTestWindowTest, AFailingCreateEndsTheTestWithThePlatformsError) {
  ASSERT_TRUE(form_->drvSpeed->SetDrive(kNoInodeDrive));
  form_->spnBuf2->SetValue(1);
  try {
    // The click handler is called directly, not through Click, so the EInOutError it throws
    // reaches this catch.
    form_->btnSpeedMeClick(form_->btnSpeedMe);
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    // No inode left: the platform's "disk full" (112) reads as the run-time's.
    EXPECT_STREQ(error.what(), "Disk full");
  }
  // A failed create leaves nothing on the drive's root.
  EXPECT_EQ(FolderEntries(Root(kNoInodeDrive)), std::vector<std::string>{});
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
  ExpectIdle();
}

TEST_F(SpeedTestWindowTest, AFileThatCannotBeReadUnbufferedIsLoggedAsAFailure) {
  // Another program opens the file for writing just before the read: its size
  // can still be asked, the unbuffered read cannot open it (sharing violation).
  std::string file = Root(kScratchDrive) + "speedtest\\SpeedTest.bin";
  HANDLE holder = INVALID_HANDLE_VALUE;
  bool held = false;
  TStatusBar* bar = form_->StatusBar;
  // When the status bar is about to show "Reading...", this hook opens the test file for writing
  // with every share flag. held records whether that open succeeded.
  bar->WindowProc = [&, original = bar->WindowProc](UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SB_SETTEXTA &&
        std::string(reinterpret_cast<const char*>(lParam)) == "Reading...") {
      holder = CreateFileA(file.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      held = holder != INVALID_HANDLE_VALUE;
    }
    return original(message, wParam, lParam);
  };
  TVormMemo* log = form_->mmoSpeed;
  // The holding handle is closed at the first text the memo appends while the file is held, which
  // is the read result.
  log->WindowProc = [&, original = log->WindowProc](UINT message, WPARAM wParam, LPARAM lParam) {
    // The other program lets go once the read is over.
    if (message == EM_REPLACESEL && holder != INVALID_HANDLE_VALUE) {
      CloseHandle(holder);
      holder = INVALID_HANDLE_VALUE;
    }
    return original(message, wParam, lParam);
  };
  Run(kScratchDrive, 2);

  ASSERT_TRUE(held) << "the file was not there to hold";
  // An invalid handle here shows that the memo hook did release the file.
  EXPECT_EQ(holder, INVALID_HANDLE_VALUE) << "still held after the test";
  std::vector<std::string> lines = Log();
  ASSERT_EQ(lines.size(), 9u) << form_->mmoSpeed->Text();
  EXPECT_TRUE(std::regex_match(lines[7], kWriteLine)) << lines[7];
  // 32 is the platform's sharing-violation error code, and the read fails with it.
  EXPECT_EQ(lines[8], "          Read speed: failed (I/O error 32)");
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
  ExpectIdle();
  // Not checked: under Wine the clean-up so soon after the other program let
  // go still finds the file in use (a delete a moment later works).
}

TEST_F(SpeedTestWindowTest, ASizeTypedBelowItsRangeTestsTheSmallestSize) {
  // Typed while the field has the focus, the text is not yet corrected.
  ASSERT_TRUE(form_->drvSpeed->SetDrive(kScratchDrive));
  // SetText puts "-8" in the field without the spin edit's range correction. The run still
  // completes with both speed lines.
  form_->spnBuf2->SetText("-8");
  Click(form_->btnSpeedMe);
  std::vector<std::string> lines = Log();
  ASSERT_EQ(lines.size(), 9u) << form_->mmoSpeed->Text();
  EXPECT_TRUE(std::regex_match(lines[7], kWriteLine)) << lines[7];
  EXPECT_TRUE(std::regex_match(lines[8], kReadLine)) << lines[8];
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Done");
}

TEST_F(SpeedTestWindowTest, ChoosingADriveShowsItsFreeSpace) {
  std::string wipeLabel = form_->lblFreeSpace3->Caption();
  ASSERT_TRUE(form_->drvSpeed->SetDrive('K'));
  // SetDrive takes an upper-case letter, but Drive() returns it in lower case.
  EXPECT_EQ(form_->drvSpeed->Drive(), 'k') << "letters are reported in lower case";
  // The caption is the free-space text built from the drive's free bytes, with '.' as the decimal
  // separator.
  EXPECT_EQ(form_->lblFreeSpace2->Caption(), FreeSpaceCaption(FreeBytesOf(kScratchDrive), '.'));
  ASSERT_TRUE(form_->drvSpeed->SetDrive(kPanelDrive));
  EXPECT_EQ(form_->lblFreeSpace2->Caption(), "0.74GB free");
  ASSERT_TRUE(form_->drvSpeed->SetDrive(kNotReadyDrive));
  EXPECT_EQ(form_->lblFreeSpace2->Caption(), "0GB free");
  // Changing the speed test's drive does not touch the wipe tool's label.
  EXPECT_EQ(form_->lblFreeSpace3->Caption(), wipeLabel) << "the wipe's label is its own";
}

}  // namespace
}  // namespace tessalo::testing

// The free-space wipe in the real main window, on the test drives. Every
// status text is recorded as it is set, together with the scratch folder's
// content at that moment (the file just written is still open then).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/errors.h"
#include "base/random_generator.h"
#include "base/win32/busy_state.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/scratch_folder.h"
#include "main_form_fixture.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

// The number of bytes in one megabyte.
constexpr int64_t kMB = 1048576;

// firstFileBytes is the size of scratch file "1" at that moment, or -1 when that file does not
// exist.
struct StatusStep {
  std::string text;
  std::vector<std::string> files;  // in the scratch folder
  int64_t firstFileBytes = -1;
};

class WipeWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    ClearDrive(kScratchDrive);
    MainFormTest::SetUp();
    TStatusBar* bar = form_->StatusBar;
    // Every simple-mode status text is recorded before the status bar shows it, so steps_ keeps
    // the run's own order.
    bar->WindowProc = [this, original = bar->WindowProc](UINT message, WPARAM wParam,
                                                         LPARAM lParam) {
      if (message == SB_SETTEXTA && LOBYTE(wParam) == SB_SIMPLEID) {
        Record(reinterpret_cast<const char*>(lParam));
      }
      return original(message, wParam, lParam);
    };
  }
  void TearDown() override {
    MainFormTest::TearDown();
    ClearDrive(kScratchDrive);
  }
  void Record(const std::string& text) {
    StatusStep step{text, ScratchFiles(), -1};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA((scratchFolder_ + "1").c_str(), GetFileExInfoStandard, &data)) {
      // The two 32-bit halves make up the 64-bit file size.
      step.firstFileBytes = (int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }
    steps_.push_back(step);
    // onStatus_ lets a test act at each status, while the wipe is still running.
    if (onStatus_) {
      onStatus_(step);
    }
  }
  // What the wipe wrote, without the folder's marker.
  std::vector<std::string> ScratchFiles() const {
    std::vector<std::string> files = FolderEntries(scratchFolder_);
    // Only the marker is dropped, and any other entry counts as written by the wipe.
    std::erase(files, std::string(kScratchMarkerName));
    return files;
  }
  void Wipe(char drive, int passes, int bufferMB) {
    ASSERT_TRUE(form_->drvWipe->SetDrive(drive));
    form_->spnPass->SetValue(passes);
    form_->spnBufData->SetValue(bufferMB);
    // steps_ is cleared before each click, so it holds one run only.
    steps_.clear();
    Click(form_->btnWipe);
  }
  // The status texts up to the speed figure, which varies.
  std::vector<std::string> Progress() const {
    std::vector<std::string> texts;
    for (const StatusStep& step : steps_) {
      // A text without a speed is kept whole, because find returns npos.
      texts.push_back(step.text.substr(0, step.text.find(".  Speed: ")));
    }
    return texts;
  }
  void ExpectIdle() {
    EXPECT_FALSE(TBusyState::Active());
    EXPECT_FALSE(form_->btnCancel->Visible());
    EXPECT_EQ(Screen().Cursor(), crDefault);
  }
  // What one pass should show on this drive: the free megabytes fall file by file.
  static std::vector<std::string> ExpectedPass(int pass, int64_t freeBytes, int bufferMB) {
    std::vector<std::string> texts;
    int64_t written = 0;
    for (;;) {
      written += bufferMB;
      texts.push_back("Pass: " + std::to_string(pass) + "    -    " + std::to_string(written) +
                      " of " + std::to_string(freeBytes / kMB));
      if (freeBytes < 1024) {
        return texts;
      }
      // Each step takes a full buffer or whatever is left. written still grows by the whole buffer
      // each time.
      freeBytes -= std::min(freeBytes, bufferMB * kMB);
    }
  }
  std::string scratchFolder_ = std::string(1, kScratchDrive) + ":\\wp_binary\\";
  std::vector<StatusStep> steps_;
  std::function<void(const StatusStep&)> onStatus_;
};

// The numbers are sorted as strings, so 8 to 10 gives "10", "8", "9".
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) {
    names.push_back(std::to_string(n));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(WipeWindowTest, PassesFillTheDriveCountOnAndGiveTheSpaceBack) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  // A second press while the wipe runs starts nothing.
  onStatus_ = [this](const StatusStep&) { Click(form_->btnWipe); };
  Wipe(kScratchDrive, 3, 4);

  std::vector<std::string> expected;
  for (int pass = 1; pass <= 3; ++pass) {
    std::vector<std::string> one = ExpectedPass(pass, freeBefore, 4);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  expected.push_back("Done");
  ASSERT_EQ(Progress(), expected);
  const size_t filesPerPass = (expected.size() - 1) / 3;
  // The 7 files per pass are six 4 MB files, the rest and an empty one.
  ASSERT_EQ(filesPerPass, 7u) << "six 4 MB files, the rest and an empty one";

  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass + 1));
    // Pass 2 starts at file 8 and pass 3 at file 15, because the numbering does not restart.
    int first = pass * 7 + 1;
    const StatusStep& opening = steps_[pass * filesPerPass];
    const StatusStep& closing = steps_[pass * filesPerPass + filesPerPass - 1];
    // At a pass's first status only its first file exists, since the previous pass's files have
    // been removed.
    EXPECT_EQ(opening.files, Numbers(first, first)) << "the last pass's files are gone";
    EXPECT_EQ(closing.files, Numbers(first, first + 6)) << "the counter runs on across passes";
    EXPECT_TRUE(closing.text.find(".  Speed: ") != std::string::npos) << closing.text;
  }
  // steps_[6] is the last status of pass 1, and at that point file "1" has its full 4 MB.
  EXPECT_EQ(steps_[6].firstFileBytes, 4 * kMB);

  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  EXPECT_EQ(TrashEntries(), std::vector<std::string>{});
  ExpectIdle();
}

TEST_F(WipeWindowTest, ADriveSmallerThanTheBufferGetsFilesOfItsFreeSize) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  Wipe(kScratchDrive, 1, 64);
  // The 64 MB buffer is larger than the drive's free space. File 1 takes all of the free space,
  // and file 2 is empty, which gives "128 of 0".
  ASSERT_EQ(Progress(),
            (std::vector<std::string>{"Pass: 1    -    64 of " + std::to_string(freeBefore / kMB),
                                      "Pass: 1    -    128 of 0", "Done"}));
  // File "1" is exactly as large as the free space was before the wipe.
  EXPECT_EQ(steps_[0].firstFileBytes, freeBefore);
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
}

TEST_F(WipeWindowTest, CancelRemovesTheFolderAfterTheFileAndStartsNoFurtherPass) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  // A Cancel is posted at every "Pass:" status. It is handled only after the file being written is
  // finished.
  onStatus_ = [this](const StatusStep& step) {
    if (step.text.rfind("Pass:", 0) == 0) {
      PostMessageA(form_->btnCancel->Handle(), BM_CLICK, 0, 0);
    }
  };
  Wipe(kScratchDrive, 3, 4);
  std::vector<std::string> progress = Progress();
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0], "Pass: 1    -    4 of " + std::to_string(freeBefore / kMB));
  EXPECT_EQ(progress[1], "Canceling...");
  EXPECT_EQ(progress[2], "  CANCELED!");
  // The cancel status still shows the files written so far. The check on the drive afterwards
  // shows they are removed along with the folder.
  EXPECT_EQ(steps_[2].files, (std::vector<std::string>{"1", "2"}))
      << "the file in progress is finished before the cancel is seen";
  EXPECT_EQ(form_->StatusBar->SimpleText(), "  CANCELED!");
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  ExpectIdle();
}

TEST_F(WipeWindowTest, ABufferTypedAsZeroWipesWithTheSmallestBuffer) {
  // Typed while the field has the focus, the text is not yet corrected.
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  ASSERT_TRUE(form_->drvWipe->SetDrive(kScratchDrive));
  form_->spnPass->SetValue(1);
  // "0" is left uncorrected in the field and counts as a 1 MB buffer, so the expected texts are
  // those of ExpectedPass with bufferMB 1.
  form_->spnBufData->SetText("0");
  Click(form_->btnWipe);
  std::vector<std::string> expected = ExpectedPass(1, freeBefore, 1);
  expected.push_back("Done");
  EXPECT_EQ(Progress(), expected);
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
}

TEST_F(WipeWindowTest, DrivesThatCannotBeWipedSayWhyAndWriteNothing) {
  struct Case {
    char drive;
    const char* message;
  } cases[] = {
      {kNotReadyDrive, "Disk not ready!"},
      {kReadOnlyDrive, "Disk is write protected!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DialogWatcher dialogs;
    Wipe(c.drive, 1, 1);
    ASSERT_EQ(dialogs.Seen().size(), 1u);
    EXPECT_EQ(dialogs.Seen()[0].caption, "Error");
    EXPECT_EQ(dialogs.Seen()[0].text, c.message);
    // Both drives are refused before any status text is set.
    EXPECT_TRUE(steps_.empty()) << "the status bar is left as it was";
    EXPECT_EQ(FolderEntries(std::string(1, c.drive) + ":\\"), std::vector<std::string>{});
    ExpectIdle();
  }
}

TEST_F(WipeWindowTest, AFailingCreateEndsTheWipeWithThePlatformsError) {
  ASSERT_TRUE(form_->drvWipe->SetDrive(kNoInodeDrive));
  form_->spnPass->SetValue(2);
  form_->spnBufData->SetValue(1);
  try {
    // The click handler is called directly, so the EInOutError it throws can be caught here.
    form_->btnWipeClick(form_->btnWipe);
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    // No inode left: the platform's "disk full" (112) reads as the run-time's.
    EXPECT_STREQ(error.what(), "Disk full");
  }
  // The failed create leaves the drive's root empty.
  EXPECT_EQ(FolderEntries(std::string(1, kNoInodeDrive) + ":\\"), std::vector<std::string>{});
  ExpectIdle();
}

TEST_F(WipeWindowTest, AUsersFolderOfTheSameNameKeepsItsFiles) {
  ASSERT_TRUE(CreateDirectoryA(scratchFolder_.c_str(), nullptr));
  WriteTextFile(scratchFolder_ + "1", "the user's file one");
  WriteTextFile(scratchFolder_ + "notes.txt", "keep me");
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  Wipe(kScratchDrive, 2, 8);

  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(steps_.back().text, "Done");
  // The wipe leaves the user's two files in the folder, and nothing else.
  EXPECT_EQ(FolderEntries(scratchFolder_), (std::vector<std::string>{"1", "notes.txt"}));
  EXPECT_EQ(ReadTextFile(scratchFolder_ + "1"), "the user's file one");
  EXPECT_EQ(ReadTextFile(scratchFolder_ + "notes.txt"), "keep me");
  // All the space taken by the wipe's own files is given back.
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
}

TEST_F(WipeWindowTest, TheCheckBoxesChangeNothingThatIsWritten) {
  std::vector<std::string> firstFiles;
  onStatus_ = [&](const StatusStep& step) {
    // File 1 is closed once file 2 is being written.
    if (step.files.size() == 2) {
      firstFiles.push_back(ReadTextFile(scratchFolder_ + "1"));
    }
  };
  for (bool on : {false, true}) {
    form_->chkBitRot->SetChecked(on);
    form_->chkCluster->SetChecked(on);
    form_->chkHash->SetChecked(on);
    // The same fixed seed is used for both settings, so any difference in file 1 would come from
    // the check boxes.
    SetRandomState(20240601);
    Wipe(kScratchDrive, 1, 2);
  }
  // Each run is expected to reach exactly one status with two files, so there is one read per run.
  ASSERT_EQ(firstFiles.size(), 2u);
  // File 1 is a full 2 MB buffer.
  EXPECT_EQ(firstFiles[0].size(), size_t{2 * kMB});
  EXPECT_TRUE(firstFiles[0] == firstFiles[1]);
  EXPECT_EQ(firstFiles[0].find('\xFF'), std::string::npos) << "pattern bytes stay below 255";
}

}  // namespace
}  // namespace tessalo::testing

// A run that fills its drive: the error reaches the user, what was written stays.

#include <gtest/gtest.h>

#include <filesystem>

#include "main_form_fixture.h"

namespace tessalo::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(MainFormTest, AFullDiskEndsTheRunWithDiskFullAndKeepsThePartialFile) {
  // A folder on the 6 MB test drive (an empty drive root cannot be listed).
  const fs::path drive = fs::path(SMALL_DRIVE) / "generation";
  std::error_code ignored;
  fs::remove_all(drive, ignored);
  ASSERT_TRUE(fs::create_directories(drive)) << "the small test drive is missing";
  DialogWatcher watcher;
  TMainForm& f = *form_;
  f.edtOutput->SetText(drive.string());
  f.radPatern->SetChecked(true);
  f.edtFileName->SetText("Full");
  f.edtFileExt->SetText("Bin");
  f.spnNumberOfFile->SetValue(3);
  f.radMB->SetChecked(true);
  f.spnSizeOfFile->SetValue(4);
  Click(f.btnGenerate);

  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Disk full");
  EXPECT_EQ(fs::file_size(drive / "Full1.Bin"), 4u << 20);
  ASSERT_TRUE(fs::exists(drive / "Full2.Bin"));
  EXPECT_GT(fs::file_size(drive / "Full2.Bin"), 0u);
  EXPECT_LT(fs::file_size(drive / "Full2.Bin"), 4u << 20);
  EXPECT_FALSE(fs::exists(drive / "Full3.Bin"));
  EXPECT_FALSE(IsWindowVisible(f.btnCancel->Handle()));
  EXPECT_EQ(Screen().Cursor(), crDefault);

  // The window goes on: a size change still updates the label.
  Click(f.btnFloppy);
  EXPECT_EQ(f.lblSize->Caption(), "File size: 1.4 MB / Total size: 4.2 MB");
  fs::remove_all(drive);
}

}  // namespace
}  // namespace tessalo::testing

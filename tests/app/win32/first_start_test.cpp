// What the window offers before the user has chosen anything: the output
// folder of the first start and the free space of the drives the selectors
// start on.

#include <gtest/gtest.h>

#include <windows.h>

#include "app/win32/first_start_folder.h"
#include "base/win32/vorm_tpu.h"
#include "drives/free_space_text.h"
#include "drives/win32/drive_combo_box.h"
#include "main_form_fixture.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

TEST(FirstStartOutputFolder, IsTheDocumentsFolderWhenTheProgramsFolderCannotBeWritten) {
  std::string documents = DocumentsFolder();
  ASSERT_FALSE(documents.empty());
  EXPECT_EQ(documents.back(), '\\');
  EXPECT_NE(GetFileAttributesA(documents.c_str()), INVALID_FILE_ATTRIBUTES) << documents;

  std::string readOnly = std::string(1, kReadOnlyDrive) + ":\\";
  std::string writable = std::string(1, kScratchDrive) + ":\\";
  struct Case {
    std::string programFolder;
    std::string expected;
  } cases[] = {
      {readOnly, documents},
      {writable, writable},
      {AppFolder(), AppFolder()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programFolder);
    EXPECT_EQ(FirstStartOutputFolder(c.programFolder), c.expected);
  }
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{}) << "the probe left nothing";
}

// The selectors start on the current drive: here the panel drive, whose free
// space no other program changes.
class StartOnThePanelDrive : public MainFormTest {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, saved_);
    ASSERT_TRUE(SetCurrentDirectoryA((std::string(1, kPanelDrive) + ":\\").c_str()));
    MainFormTest::SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    SetCurrentDirectoryA(saved_);
  }
  char saved_[MAX_PATH] = {};
};

TEST_F(StartOnThePanelDrive, FreeSpaceLabelsShowTheSelectedDrivesFromTheStart) {
  struct Case {
    TDriveComboBox* drive;
    TLabel* label;
  } cases[] = {{form_->drvSpeed, form_->lblFreeSpace2}, {form_->drvWipe, form_->lblFreeSpace3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->Name());
    EXPECT_EQ(c.drive->Drive(), kPanelDrive);
    EXPECT_EQ(c.label->Caption(), "0.74GB free");
  }
}

}  // namespace
}  // namespace tessalo::testing

// Scratch folders on the test drives: what the program made carries its
// marker and is taken back by a later run; a folder without it is the user's.

#include <gtest/gtest.h>

#include <windows.h>

#include "drives/win32/drive_services.h"
#include "drives/win32/scratch_folder.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

// Clearing the scratch drive before and after each test lets every test compare DriveEntries
// against an empty list and keeps leftovers out of the next test.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDrive(kScratchDrive); }
  void TearDown() override { ClearDrive(kScratchDrive); }
  // A folder as an interrupted run leaves it: marked, with scratch files in it.
  static void LeaveAsAnInterruptedRunWould(const std::string& folder) {
    // A failed ASSERT here only returns from this helper; the calling test goes on.
    ASSERT_TRUE(ForceFolder(folder));
    WriteTextFile(folder + kScratchMarkerName, "");
    // Two files of 1 << 20 bytes each, so space that is not taken back shows up in FreeBytesOf.
    WriteTextFile(folder + "1", std::string(1 << 20, 'x'));
    WriteTextFile(folder + "2", std::string(1 << 20, 'y'));
  }
  std::string root_ = std::string(1, kScratchDrive) + ":\\";
  // Ends in a backslash so names can be appended directly, e.g. "k:\\wp_binary\\1".
  std::string folder_ = root_ + "wp_binary\\";
};

TEST_F(ScratchFolderTest, AFolderTheProgramCreatesIsMarkedAndRemovedWithIt) {
  {
    TScratchFolder scratch(folder_);
    ASSERT_TRUE(scratch.Prepare());
    EXPECT_EQ(scratch.Path(), folder_);
    EXPECT_TRUE(IsScratchFolder(folder_));
    // Remove takes away the folder with its marker; a later Prepare on the same object must
    // recreate and mark it.
    scratch.Remove();
    EXPECT_FALSE(FolderExists(folder_));
    ASSERT_TRUE(scratch.Prepare()) << "the next pass makes it again";
    EXPECT_TRUE(IsScratchFolder(folder_));
  }
  // Leaving the scope must leave the drive as SetUp found it, with nothing but the setup's own
  // entries.
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
}

TEST_F(ScratchFolderTest, LeftoversOfAnInterruptedRunAreTakenBack) {
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  LeaveAsAnInterruptedRunWould(folder_);
  {
    TScratchFolder scratch(folder_);
    ASSERT_TRUE(scratch.Prepare());
    EXPECT_EQ(scratch.Path(), folder_) << "no nested folder inside the program's own";
    // The leftover files are deleted and only the marker remains, so a marked folder is reused in
    // place.
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{kScratchMarkerName});
  }
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});
  // Equal free space proves the two leftover MiB and the folder itself were given back.
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
}

// In an unmarked folder, Prepare works in a marked subfolder and removes every other marked one,
// here "tessalo-scratch-2", while unmarked entries stay.
TEST_F(ScratchFolderTest, InsideAUsersFolderOnlyTheProgramsMarkedFoldersGo) {
  ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
  WriteTextFile(folder_ + "1", "the user's file");
  LeaveAsAnInterruptedRunWould(folder_ + "tessalo-scratch\\");
  LeaveAsAnInterruptedRunWould(folder_ + "tessalo-scratch-2\\");
  // Named like ours, but without the marker: the user's.
  ASSERT_TRUE(CreateDirectoryA((folder_ + "tessalo-scratch-3").c_str(), nullptr));
  WriteTextFile(folder_ + "tessalo-scratch-3\\notes.txt", "keep me");
  {
    TScratchFolder scratch(folder_);
    ASSERT_TRUE(scratch.Prepare());
    // The first marked subfolder is reused instead of creating a new one.
    EXPECT_EQ(scratch.Path(), folder_ + "tessalo-scratch\\");
    EXPECT_EQ(FolderEntries(scratch.Path()), std::vector<std::string>{kScratchMarkerName});
    EXPECT_FALSE(IsScratchFolder(folder_)) << "the user's folder is not marked";
  }
  // Listed in sorted order because FolderEntries sorts its result.
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"1", "tessalo-scratch-3"}));
  EXPECT_EQ(ReadTextFile(folder_ + "1"), "the user's file");
  EXPECT_EQ(ReadTextFile(folder_ + "tessalo-scratch-3\\notes.txt"), "keep me");
}

TEST_F(ScratchFolderTest, CreateSaysWhyAFolderCannotBeMadeAndTellsNobody) {
  TScratchFolder scratch(std::string(1, kReadOnlyDrive) + ":\\wp_binary\\");
  // Create returns a nonzero code when the folder cannot be made.
  EXPECT_NE(scratch.Create(), 0u);
  // Nothing may be left behind on the read-only drive's root.
  EXPECT_EQ(FolderEntries(std::string(1, kReadOnlyDrive) + ":\\"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessalo::testing

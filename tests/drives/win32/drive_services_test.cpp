// The drive and folder services against the test drives of test_drives.sh.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/errors.h"
#include "dialog_watcher.h"
#include "drives/win32/drive_services.h"
#include "drives/win32/scratch_folder.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

class DriveServicesTest : public ::testing::Test {
 protected:
  // Both the set-up and the tear-down empty the scratch drive, so no test sees files left by an
  // earlier one and none leaves its own behind.
  void SetUp() override { ClearDrive(kScratchDrive); }
  void TearDown() override { ClearDrive(kScratchDrive); }
  // Builds the root of a drive from its letter: 'k' gives "k:\" with the backslash that marks the
  // root.
  static std::string Root(char letter) { return std::string(1, letter) + ":\\"; }
};

TEST_F(DriveServicesTest, DrivesAnswerAsTheirMediaAllow) {
  struct Case {
    char letter;
    bool ready, accessible, writeProtected;
    const char* lowerLabel;
    const char* upperLabel;
  } cases[] = {
      {kScratchDrive, true, true, false, "[tessalo test]", "[TESSALO TEST]"},
      {kReadOnlyDrive, true, true, true, "[]", "[]"},
      {kNotReadyDrive, false, false, true, "[]", "[]"},
      {kNoInodeDrive, true, true, false, "[]", "[]"},
  };
  // Each drive is checked by its lower-case letter and by its upper-case one, which must give the
  // same readiness and access.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("drive ") + c.letter);
    // Assumes the case letters are lower case: 'k' - 'a' + 'A' gives 'K'.
    char upper = static_cast<char>(c.letter - 'a' + 'A');
    EXPECT_EQ(DriveReady(c.letter), c.ready);
    EXPECT_EQ(DriveReady(upper), c.ready);
    // Presence is asked by drive number instead of by letter, and must agree with DriveReady.
    EXPECT_EQ(DiskPresent(DriveNumber(c.letter)), c.ready);
    EXPECT_EQ(DriveAccessible(c.letter), c.accessible);
    {
      // The scratch folder lives only inside this block, so the check below, outside it, sees
      // whether the folder is gone once the scratch object is destroyed.
      TScratchFolder scratch(Root(c.letter) + "wp_binary\\");
      EXPECT_EQ(DriveIsWriteProtected(c.letter, scratch), c.writeProtected);
    }
    EXPECT_FALSE(FolderExists(Root(c.letter) + "wp_binary")) << "the probe's folder stayed";
    EXPECT_EQ(VolumeLabelOf(c.letter), c.lowerLabel);
    EXPECT_EQ(VolumeLabelOf(upper), c.upperLabel);
    // The "RWRO*" pattern matches any file the write probe created in the root, so an empty list
    // shows that the probe tidied up.
    EXPECT_EQ(FolderEntries(Root(c.letter) + "RWRO*"), std::vector<std::string>{})
        << "the write probe left its file behind";
  }
}

TEST_F(DriveServicesTest, FreeBytesAreTheUsersShareOrZeroWhenNotReady) {
  // The free bytes the service reports must equal those the test helper reads for the same drive.
  EXPECT_EQ(DriveFreeBytes(kScratchDrive), FreeBytesOf(kScratchDrive));
  // 20 << 20 is 20,971,520 bytes, about 20 MB.
  EXPECT_GT(DriveFreeBytes(kScratchDrive), 20 << 20);
  // A drive that is not ready reports 0 through DriveFreeBytes, while UserFreeBytes reports -1 for
  // the same drive.
  EXPECT_EQ(DriveFreeBytes(kNotReadyDrive), 0);
  EXPECT_EQ(UserFreeBytes(kNotReadyDrive), -1);

  // The panel drive has a known total and a known amount taken, so its free bytes are the
  // difference between the two.
  std::optional<DriveSize> panel = QueryDriveSize(DriveNumber(kPanelDrive));
  ASSERT_TRUE(panel.has_value());
  EXPECT_EQ(panel->totalBytes, kPanelDriveBytes);
  EXPECT_EQ(panel->freeBytes, kPanelDriveBytes - kPanelDriveTakenBytes);
  EXPECT_FALSE(QueryDriveSize(DriveNumber(kNotReadyDrive)).has_value());
}

TEST_F(DriveServicesTest, DriveQueriesPutThePreviousErrorModeBack) {
  // Any mode without SEM_FAILCRITICALERRORS shows whether a query left its own behind.
  const UINT before = SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX;
  // The caller's mode is kept so that it can be restored once every call has been checked.
  UINT original = SetErrorMode(before);
  struct Call {
    const char* name;
    void (*run)();
  } calls[] = {
      {"DiskPresent", [] { DiskPresent(DriveNumber(kNotReadyDrive)); }},
      {"DriveReady", [] { DriveReady(kScratchDrive); }},
      {"DriveAccessible", [] { DriveAccessible(kNotReadyDrive); }},
      {"DriveIsWriteProtected",
       [] {
         // The probe runs on the read-only drive, so it takes its failing path and must still
         // restore the mode.
         TScratchFolder scratch(std::string(1, kReadOnlyDrive) + ":\\wp_binary\\");
         DriveIsWriteProtected(kReadOnlyDrive, scratch);
       }},
      {"DriveFreeBytes", [] { DriveFreeBytes(kScratchDrive); }},
      {"VolumeLabelOf", [] { VolumeLabelOf(kNotReadyDrive); }},
      {"not a drive letter",
       [] {
         // A digit is not a drive letter, so the call throws, and the mode must be restored on
         // that path too.
         TScratchFolder scratch("1:\\wp_binary\\");
         EXPECT_THROW(DriveIsWriteProtected('1', scratch), EAssertionFailed);
       }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    call.run();
    // Each call is checked on its own, so the trace names the first one that left a different mode
    // behind.
    EXPECT_EQ(GetErrorMode(), before);
  }
  SetErrorMode(original);
}

TEST_F(DriveServicesTest, AnythingButALetterIsAProgrammingError) {
  try {
    // The question mark is neither a letter nor a digit, and the thrown assertion carries a fixed
    // text.
    TScratchFolder scratch("?:\\wp_binary\\");
    DriveIsWriteProtected('?', scratch);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Invalid drive specification");
  }
}

TEST_F(DriveServicesTest, FoldersAreFoundAndCreatedFromTheRootDown) {
  std::string root = Root(kScratchDrive);
  // The root, with or without its backslash, already exists and counts as success; an empty path
  // fails, and none of the three creates anything on the drive.
  EXPECT_TRUE(ForceFolder(root));
  EXPECT_TRUE(ForceFolder(std::string(1, kScratchDrive) + ":"));
  EXPECT_FALSE(ForceFolder(""));
  EXPECT_EQ(DriveEntries(kScratchDrive), std::vector<std::string>{});

  // Every missing level, from "one" down to "three", is created in a single call, and the trailing
  // backslash is accepted.
  EXPECT_TRUE(ForceFolder(root + "one\\two\\three\\"));
  EXPECT_TRUE(FolderExists(root + "one\\two\\three"));
  EXPECT_FALSE(FolderExists(root + "one\\two\\three ")) << "a trailing blank never names a folder";
  // A file is not a folder, even though its path exists.
  WriteTextFile(root + "one\\file.txt", "x");
  EXPECT_FALSE(FolderExists(root + "one\\file.txt"));

  // Creating folders fails on a read-only drive and on a drive that is not ready.
  EXPECT_FALSE(ForceFolder(Root(kReadOnlyDrive) + "a\\b"));
  EXPECT_FALSE(ForceFolder(Root(kNotReadyDrive) + "a"));
}

TEST_F(DriveServicesTest, PrepareFolderTellsOnlyWhenItFails) {
  // The watcher records each message box shown while it exists, so the test can check that success
  // stays silent.
  DialogWatcher dialogs;
  std::string folder = Root(kScratchDrive) + "speedtest\\";
  // The call returns 1 when it creates the folder and 0 when the folder already exists; neither
  // case shows a dialog.
  EXPECT_EQ(PrepareFolder(folder), 1);
  EXPECT_EQ(PrepareFolder(folder), 0);
  EXPECT_TRUE(dialogs.Seen().empty());

  std::string locked = Root(kReadOnlyDrive) + "speedtest\\";
  // Only a failure returns -1 and shows a single "Error" box, whose text ends with the folder that
  // could not be made.
  EXPECT_EQ(PrepareFolder(locked), -1);
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].caption, "Error");
  EXPECT_EQ(dialogs.Seen()[0].text, "Cannot create directory!\r\n" + locked);
}

TEST_F(DriveServicesTest, DeletedTreesGiveTheirSpaceBackAtOnce) {
  std::string root = Root(kScratchDrive);
  int64_t freeBefore = FreeBytesOf(kScratchDrive);
  ASSERT_TRUE(ForceFolder(root + "wp_binary\\inner"));
  // 3 << 20 and 1 << 20 are 3 MB and 1 MB, enough that the drop in free space is certain to show.
  WriteTextFile(root + "wp_binary\\1", std::string(3 << 20, 'a'));
  WriteTextFile(root + "wp_binary\\inner\\2", std::string(1 << 20, 'b'));
  ASSERT_LT(FreeBytesOf(kScratchDrive), freeBefore);

  EXPECT_TRUE(DeleteFolderTree(root + "wp_binary\\"));
  EXPECT_FALSE(FolderExists(root + "wp_binary"));
  // Exact equality means the deleted files hold no space afterwards and were not sent to the
  // trash.
  EXPECT_EQ(FreeBytesOf(kScratchDrive), freeBefore);
  EXPECT_EQ(TrashEntries(), std::vector<std::string>{}) << "scratch data went to the trash";
}

TEST_F(DriveServicesTest, DeleteFolderTreeRefusesRootsAndPathsTooLongForTheShell) {
  std::string root = Root(kScratchDrive);
  WriteTextFile(root + "keep.txt", "mine");
  // The root must never be deleted, with or without its backslash, and the file in it must stay
  // untouched.
  EXPECT_FALSE(DeleteFolderTree(root));
  EXPECT_FALSE(DeleteFolderTree(std::string(1, kScratchDrive) + ":"));
  EXPECT_EQ(ReadTextFile(root + "keep.txt"), "mine");

  // 254 characters still fit the 256-character buffer with its double terminator.
  std::string fits = root + std::string(251, 'f');
  // "k:\" is 3 characters, so fits is 254 characters and tooLong is 255, one more than the buffer
  // allows.
  std::string tooLong = root + std::string(252, 'g');
  ASSERT_EQ(fits.size(), 254u);
  ASSERT_TRUE(CreateDirectoryA(fits.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(tooLong.c_str(), nullptr));
  EXPECT_TRUE(DeleteFolderTree(fits));
  EXPECT_FALSE(FolderExists(fits));
  // The refused path must still exist afterwards, so the call fails without deleting part of the
  // tree.
  EXPECT_FALSE(DeleteFolderTree(tooLong));
  EXPECT_TRUE(FolderExists(tooLong));
}

TEST_F(DriveServicesTest, FileSizesAndMissingFiles) {
  DialogWatcher dialogs;
  std::string root = Root(kScratchDrive);
  WriteTextFile(root + "empty.bin", "");
  WriteTextFile(root + "five.bin", "12345");
  // An empty file has size 0, which is kept apart from the -1 returned for a missing file.
  EXPECT_EQ(FileSizeOf(root + "empty.bin"), 0);
  EXPECT_EQ(FileSizeOf(root + "five.bin"), 5);
  EXPECT_TRUE(FileExistsMsg(root + "five.bin"));
  EXPECT_TRUE(dialogs.Seen().empty());

  EXPECT_EQ(FileSizeOf(root + "missing.bin"), -1);
  // A folder and an empty path both fail; the dialogs come in call order: missing file, then
  // folder, then no file.
  EXPECT_FALSE(FileExistsMsg(root));
  EXPECT_FALSE(FileExistsMsg(""));
  std::vector<SeenDialog> seen = dialogs.Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "File \"" + root + "missing.bin\" does not exist");
  EXPECT_EQ(seen[1].text, "File \"" + root + "\" does not exist") << "a folder is not a file";
  EXPECT_EQ(seen[2].text, "No file specified!");
}

}  // namespace
}  // namespace tessalo::testing

/*
 * Checks the drive and path helpers. Drive letters map to the numbers 1 to 26 in either case and
 * back. Paths lose one trailing delimiter or are cut to their folder part, and only paths of two
 * or more characters count as ending in a blank.
 */
#include "drives/drive_paths.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(DrivePaths, LettersAndNumbersMapBothWays) {
  EXPECT_EQ(DriveNumber('A'), 1);
  EXPECT_EQ(DriveNumber('a'), 1);
  EXPECT_EQ(DriveNumber('c'), 3);
  EXPECT_EQ(DriveNumber('Z'), 26);
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(DriveNumber(DriveLetterOf(n)), n);
  }
  EXPECT_EQ(DriveRoot('d'), "d:\\");
}

TEST(DrivePaths, FolderArithmeticOfForceFolder) {
  // The cases show that one trailing backslash goes at a time ("c:\\\\" keeps one). A name without
  // a backslash has an empty folder part, and a bare "c:" is kept whole.
  struct Case {
    const char* path;
    const char* withoutDelimiter;
    const char* folderPart;
  } cases[] = {
      {"c:\\one\\two\\", "c:\\one\\two", "c:\\one\\two\\"},
      {"c:\\one\\two", "c:\\one\\two", "c:\\one\\"},
      {"c:\\one", "c:\\one", "c:\\"},
      {"c:\\", "c:", "c:\\"},
      {"c:", "c:", "c:"},
      {"c:\\\\", "c:\\", "c:\\\\"},
      {"name", "name", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithoutTrailingDelimiter(c.path), c.withoutDelimiter);
    EXPECT_EQ(FolderPartOf(c.path), c.folderPart);
  }
}

TEST(DrivePaths, OnlyPathsOfTwoOrMoreCharactersEndInABlank) {
  EXPECT_TRUE(EndsInBlank("c:\\dir "));
  EXPECT_TRUE(EndsInBlank("a "));
  EXPECT_FALSE(EndsInBlank(" "));
  EXPECT_FALSE(EndsInBlank("c:\\dir"));
  EXPECT_FALSE(EndsInBlank(""));
}

}  // namespace
}  // namespace tessalo

/*
 * Checks how drive rows for free disk space are laid out, how the free share becomes a bar
 * position, and how hint texts are built. LayOutDiskSpaceRows takes drive records and a decimal
 * separator, and it moves nextTop past the rows it places. FreePercent and DiskSpaceHint are also
 * tested on their own.
 */
#include "drives/disk_space_rows.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// 2^30 bytes, the unit the hints call GB: 75 * kGB shows as 75GB.
constexpr int64_t kGB = 1073741824;

TEST(DiskSpaceRows, PresentDrivesFollowEachOther24PixelsApart) {
  // Each drive is letter, present, total bytes, free bytes, as the later record with 100 * kGB and
  // 75 * kGB, shown as 75GB of 100GB, bears out.
  std::vector<DriveSpace> drives = {
      {'A', true, kGB, kGB}, {'B', true, kGB, kGB}, {'C', true, kGB, kGB},
      {'D', false, 0, 0},    {'E', true, kGB, kGB}, {'F', true, kGB, kGB},
  };
  int nextTop = kFirstNextTop;
  std::vector<DiskSpaceRow> rows = LayOutDiskSpaceRows(drives, '.', nextTop);
  ASSERT_EQ(rows.size(), 3u) << "A and B are never listed; D is not present";
  const char* captions[] = {"C:", "E:", "F:"};
  // Rows start at 30 and step by 24. The last bar at 78 is 14 high, which gives nextTop 92.
  const int tops[] = {30, 54, 78};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(captions[i]);
    EXPECT_EQ(rows[i].caption, captions[i]);
    EXPECT_EQ(rows[i].labelLeft, 4);
    EXPECT_EQ(rows[i].labelTop, tops[i]);
    EXPECT_EQ(rows[i].bar, (Rect{20, tops[i], 270, 14}));
  }
  EXPECT_EQ(nextTop, 92);
}

TEST(DiskSpaceRows, TheBarShowsTheFreeShareRoundedHalvesToEven) {
  // 1 of 200 is 0.5% and rounds down to 0, and 5 of 200 is 2.5% and rounds to 2, while 3 and 7 of
  // 200 go up to 2 and 4. A zero or negative total gives 0, and one byte short of 1 TiB still
  // shows 100.
  struct Case {
    int64_t freeBytes, totalBytes;
    int percent;
  } cases[] = {
      {75 * kGB, 100 * kGB, 75},
      {1, 100, 1},
      {0, 100, 0},
      {100, 100, 100},
      {1, 200, 0},
      {3, 200, 2},
      {5, 200, 2},
      {7, 200, 4},
      {2, 3, 67},
      {1, 3, 33},
      {5, 0, 0},
      {5, -1, 0},
      {(kGB << 10) - 1, kGB << 10, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeBytes) + " of " + std::to_string(c.totalBytes));
    EXPECT_EQ(FreePercent(c.freeBytes, c.totalBytes), c.percent);
  }
}

TEST(DiskSpaceRows, HintsCutTheirFiguresInsteadOfRounding) {
  // 74.999GB shows as 74.99GB: the figures are cut, never rounded up.
  struct Case {
    int64_t freeBytes, totalBytes;
    char separator;
    const char* hint;
  } cases[] = {
      {75 * kGB, 100 * kGB, '.', "[Drive C:]   75GB of 100GB free."},
      {74999 * kGB / 1000, 100 * kGB, '.', "[Drive C:]   74.99GB of 100GB free."},
      {kGB / 2, kGB * 3 / 2, '.', "[Drive C:]   0.5GB of 1.5GB free."},
      {kGB / 3, kGB * 19 / 10, ',', "[Drive C:]   0.33GB of 1.8GB free."},
      {0, 0, '.', "[Drive C:]   0GB of 0GB free."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(DiskSpaceHint("C:", c.freeBytes, c.totalBytes, c.separator), c.hint);
  }
  int nextTop = kFirstNextTop;
  std::vector<DiskSpaceRow> rows =
      LayOutDiskSpaceRows({{'c', true, 100 * kGB, 75 * kGB}}, '.', nextTop);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, "C:") << "upper case whatever the letter given";
  // position is the bar's free percent: 75 of 100 GB gives 75.
  EXPECT_EQ(rows[0].position, 75);
  EXPECT_EQ(rows[0].hint, "[Drive C:]   75GB of 100GB free.");
}

}  // namespace
}  // namespace tessalo

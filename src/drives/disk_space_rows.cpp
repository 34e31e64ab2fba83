/*
 * Turns drive figures into the disk-space panel's rows: a caption, a bar rectangle stacked below
 * the previous one, a rounded free percentage and a hint text. LayOutDiskSpaceRows calls the other
 * two functions and moves the caller's nextTop past each row it adds.
 */
#include "drives/disk_space_rows.h"

#include <cctype>

#include "base/text_routines.h"
#include "drives/free_space_text.h"

namespace tessalo {

namespace {
constexpr int kRowGap = 10;
constexpr int kBarLeft = 20;
constexpr int kBarWidth = 270;
constexpr int kBarHeight = 14;
}  // namespace

int FreePercent(int64_t freeBytes, int64_t totalBytes) {
  // Guards the division below against a zero or negative total.
  if (totalBytes < 1) {
    return 0;
  }
  // Exact integer arithmetic, so halves are seen as halves.
  int64_t scaled = freeBytes * 100;
  int64_t quotient = scaled / totalBytes;
  int64_t remainder = scaled % totalBytes;
  // Rounds halves to even. For 1 of 8 bytes, 100/8 is 12 remainder 4, an exact half with an even
  // quotient, so the result is 12. For 3 of 8, 300/8 is 37 remainder 4, an odd quotient, so the
  // result is 38.
  if (remainder * 2 > totalBytes || (remainder * 2 == totalBytes && quotient % 2 != 0)) {
    ++quotient;
  }
  return static_cast<int>(quotient);
}

std::string DiskSpaceHint(const std::string& caption, int64_t freeBytes, int64_t totalBytes,
                          char decimalSeparator) {
  return "[Drive " + caption + "]   " + Real2Str(freeBytes / kBytesPerGB, 2, decimalSeparator) +
         "GB of " + Real2Str(totalBytes / kBytesPerGB, 1, decimalSeparator) + "GB free.";
}

std::vector<DiskSpaceRow> LayOutDiskSpaceRows(const std::vector<DriveSpace>& drives,
                                              char decimalSeparator, int& nextTop) {
  std::vector<DiskSpaceRow> rows;
  for (const DriveSpace& drive : drives) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive.letter)));
    // The letter was made upper case above, so 'c' passes; A and B never get a row.
    if (!drive.present || letter < 'C' || letter > 'Z') {
      continue;
    }
    DiskSpaceRow row;
    row.caption = std::string(1, letter) + ":";
    row.labelTop = nextTop + kRowGap;
    row.bar = {kBarLeft, nextTop + kRowGap, kBarWidth, kBarHeight};
    row.position = FreePercent(drive.freeBytes, drive.totalBytes);
    row.hint = DiskSpaceHint(row.caption, drive.freeBytes, drive.totalBytes, decimalSeparator);
    // Each following row starts kRowGap pixels below this bar's bottom.
    nextTop = row.bar.Bottom();
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tessalo

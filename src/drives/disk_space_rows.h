#pragma once
// The rows of the disk-space panel: one per present drive from C to Z, each a
// letter label and a bar of the drive's free space, 24 pixels apart.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/layout/geometry.h"

namespace tessalo {

struct DriveSpace {
  char letter = 'C';
  bool present = false;
  int64_t totalBytes = 0;
  int64_t freeBytes = 0;  // available to the calling user
};

struct DiskSpaceRow {
  std::string caption;  // "C:"
  int labelLeft = 4;
  int labelTop = 0;
  Rect bar;
  int position = 0;  // 0..100
  std::string hint;
};

// Where the rows start: below the title label.
constexpr int kFirstNextTop = 20;

// Rows for the present drives from C to Z, in the order given; absent drives
// leave no gap. nextTop is where the next row would go afterwards.
std::vector<DiskSpaceRow> LayOutDiskSpaceRows(const std::vector<DriveSpace>& drives,
                                              char decimalSeparator, int& nextTop);

// Free space in percent of the total, rounded to the nearest integer, halves
// to even; 0 when the total is below 1.
int FreePercent(int64_t freeBytes, int64_t totalBytes);

// "[Drive C:]   75GB of 100GB free."
std::string DiskSpaceHint(const std::string& caption, int64_t freeBytes, int64_t totalBytes,
                          char decimalSeparator);

}  // namespace tessalo

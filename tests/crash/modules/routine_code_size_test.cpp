/*
 * Builds a small 64-bit image in memory with a function table, then checks how ReadFunctionTable
 * reads that table and how RoutineCodeSize measures a routine from an address: from the table
 * where an entry covers it, by scanning code where none does. Damaged tables must read as empty.
 * WithoutNativePrefix and FileTimeToDateTime, two helpers for module file data, are checked on
 * fixed values.
 */
#include "crash/modules/routine_code_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "crash/modules/module_file_name.h"

namespace tessalo {
namespace {

// Image base; RoutineCodeSize takes absolute addresses, so the cases add it to their offsets.
constexpr uint64_t kBase = 0x180000000;

// A loaded image with a function table of three entries: a routine at 0x1000 whose
// second part (0x1040) is chained to it, and one at 0x1100. Between them, leaf routines
// without entries at 0x1090 and 0x10F0.
class FunctionTableImage {
 public:
  // 0x3000 bytes of 0x90 filler, with the first 0x400 zeroed for the headers.
  explicit FunctionTableImage(uint16_t magic = 0x20B) : bytes_(0x3000, 0x90) {
    std::fill(bytes_.begin(), bytes_.begin() + 0x400, 0);
    Put16(0, 0x5A4D);
    // The DOS header's offset at 0x3C sends a reader to the NT headers at 0x80.
    Put32(0x3C, 0x80);
    Put32(0x80, 0x00004550);
    Put16(0x80 + 20, 0xF0);  // optional header size, no sections
    // 0x20B is the PE32+ magic; passing 0x10B gives a PE32 image with otherwise the same bytes.
    Put16(0x80 + 24, magic);
    Put32(0x80 + 24 + 108, 16);              // directory count
    // Directory entries are 8 bytes each, address then size, so the exception directory is 3 * 8
    // into the array; its size holds three 12-byte entries of begin, end and unwind-data offset.
    Put32(0x80 + 24 + 112 + 3 * 8, 0x2100);  // exception directory
    Put32(0x80 + 24 + 112 + 3 * 8 + 4, 3 * 12);
    // Entries are listed out of address order; the part at 0x1040 points at unwind data of its own
    // at 0x2010, the other two share 0x2000.
    const uint32_t entries[][3] = {
        {0x1100, 0x1180, 0x2000}, {0x1000, 0x1040, 0x2000}, {0x1040, 0x1080, 0x2010}};
    for (int i = 0; i < 3; ++i) {
      for (int field = 0; field < 3; ++field) {
        Put32(0x2100 + 12 * i + 4 * field, entries[i][field]);
      }
    }
    // The low three bits of the first unwind byte hold the version, the high five the flags.
    bytes_[0x2000] = 0x01;               // version 1, no flags
    bytes_[0x2010] = 0x01 | (0x4 << 3);  // version 1, chained
    // The leaf at 0x1090: mov dword [rax], 1; ret
    const uint8_t leaf[] = {0xC7, 0x00, 0x01, 0x00, 0x00, 0x00, 0xC3};
    std::memcpy(&bytes_[0x1090], leaf, sizeof(leaf));
  }

  void Put16(size_t at, uint16_t v) { std::memcpy(&bytes_[at], &v, 2); }
  void Put32(size_t at, uint32_t v) { std::memcpy(&bytes_[at], &v, 4); }
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

TEST(RoutineCodeSizeTest, SixtyFourBitRoutinesTakeTheirExtentFromTheFunctionTable) {
  FunctionTableImage image;
  const auto table = dbg::ReadFunctionTable(image.Bytes());
  ASSERT_EQ(table.size(), 3u);
  // Worked sizes: 0x1000 runs to the end of its chained part, 0x1080 - 0x1000 = 0x80; from 0x1050
  // the size runs to that same end, 0x30; the leaf at 0x1090 is its six-byte mov plus the one-byte
  // ret, 7; the leaf at 0x10F0 finds no return in the filler and stops at the entry at 0x1100,
  // 0x10; 0x3000 is the image's length, so just past it, and gives 0.
  struct {
    const char* what;
    uint32_t rva;
    uint32_t size;
  } cases[] = {
      {"a routine with a chained part", 0x1000, 0x80},
      {"from inside the chained part", 0x1050, 0x30},
      {"a routine of one entry", 0x1100, 0x80},
      {"a leaf ends at its return, not at mov [mem], imm", 0x1090, 7},
      {"a leaf without return ends where the next entry begins", 0x10F0, 0x10},
      {"outside the image", 0x3000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RoutineCodeSize(image.Bytes(), kBase, true, table, kBase + c.rva), c.size);
  }
}

TEST(RoutineCodeSizeTest, ThirtyTwoBitCodeEndsAtTheFirstOpcodeOfTheReturnRow) {
  FunctionTableImage image(0x10B);
  const auto table = dbg::ReadFunctionTable(image.Bytes());
  EXPECT_TRUE(table.empty()) << "PE32 images have no function table";
  // The leaf bytes that measure 7 under the 64-bit rule measure 6 here.
  EXPECT_EQ(RoutineCodeSize(image.Bytes(), kBase, false, table, kBase + 0x1090), 6u)
      << "C7 is in the row C2-CB";
}

TEST(RoutineCodeSizeTest, ADamagedFunctionTableIsNoTable) {
  FunctionTableImage image;
  std::vector<uint8_t> bytes(image.Bytes().begin(), image.Bytes().end());
  // A size of 0x10000 makes the directory reach past the 0x3000-byte image.
  const uint32_t tooLarge = 0x10000;
  std::memcpy(&bytes[0x80 + 24 + 112 + 3 * 8 + 4], &tooLarge, 4);
  EXPECT_TRUE(dbg::ReadFunctionTable(bytes).empty());
  // Cutting the image at 0x2110 leaves the table, which ends at 0x2124, only partly inside.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 0x2110);
  EXPECT_TRUE(dbg::ReadFunctionTable(truncated).empty());
}

TEST(ModuleFileNameTest, ANativePathLosesWhatComesBeforeItsDriveLetter) {
  // Everything before the drive letter and its colon goes; a path with no drive letter is returned
  // whole.
  EXPECT_EQ(WithoutNativePrefix("\\??\\C:\\windows\\system32\\kernel32.dll"),
            "C:\\windows\\system32\\kernel32.dll");
  EXPECT_EQ(WithoutNativePrefix("\\\\?\\unc\\x:\\a.dll"), "x:\\a.dll");
  EXPECT_EQ(WithoutNativePrefix("C:\\plain\\a.dll"), "C:\\plain\\a.dll");
  EXPECT_EQ(WithoutNativePrefix("\\??\\no drive"), "\\??\\no drive");
}

TEST(ModuleFileNameTest, FileTimesBecomeDaysSince1899) {
  // FILETIME zero lies 109205 days before day zero; below, 432000000000 ticks of 100 ns are 12
  // hours, which adds the .5 to the day.
  EXPECT_DOUBLE_EQ(FileTimeToDateTime(0), -109205.0);
  // 2000-01-01 12:00 is day 36526.5
  EXPECT_DOUBLE_EQ(FileTimeToDateTime(125911584000000000ULL + 432000000000ULL), 36526.5);
}

}  // namespace
}  // namespace tessalo

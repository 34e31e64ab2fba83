/*
 * Tests ReadImageExports, which reads the named routines of a loaded PE32+ image's export
 * directory and returns their addresses rebased to a given load address. ExportImage builds a
 * minimal image by hand. The damage and truncation tests patch or cut that image to show that the
 * reader returns fewer entries, or none, instead of reading past the buffer. An export whose
 * address falls inside the export directory is a forwarder and is not listed.
 */
#include "crash/debuginfo/pe/image_exports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tessalo {
namespace {

// A loaded PE32+ image of 0x1000 bytes whose export directory at 0x200 names three
// routines and one forwarder.
class ExportImage {
 public:
  // The header at 0x3C points to the "PE" signature at 0x80. The 20-byte file header follows, then
  // the optional header, where magic 0x20B marks PE32+. The first data directory, the export
  // directory, is at optional-header offset 112, with address 0x200 and size 0x100.
  ExportImage() : bytes_(0x1000, 0) {
    Put16(0, 0x5A4D);
    Put32(0x3C, 0x80);
    Put32(0x80, 0x00004550);
    Put16(0x80 + 20, 0xF0);  // optional header size, no sections
    Put16(0x80 + 24, 0x20B);
    Put32(0x80 + 24 + 108, 16);  // directory count
    Put32(0x80 + 24 + 112, 0x200);
    Put32(0x80 + 24 + 116, 0x100);

    Put32(0x200 + 20, 4);  // functions
    Put32(0x200 + 24, 4);  // names
    // Routine addresses start at 0x240, name pointers at 0x260 and name ordinals at 0x280. The
    // name strings sit 0x20 apart from 0x2C0.
    Put32(0x200 + 28, 0x240);
    Put32(0x200 + 32, 0x260);
    Put32(0x200 + 36, 0x280);
    // 0x2A0 falls inside the directory range 0x200 to 0x300, so entry 2 is a forwarder and only
    // three routines are expected.
    const uint32_t code[] = {0x900, 0x800, 0x2A0, 0xA00};  // 0x2A0: forwarder text
    const char* names[] = {"Faultlog_Later", "ExceptionManager", "Forwarded", "Faultlog_Hidden"};
    for (uint32_t i = 0; i < 4; ++i) {
      Put32(0x240 + 4 * i, code[i]);
      Put32(0x260 + 4 * i, 0x2C0 + 0x20 * i);
      // Ordinal i ties name i to function i, so the list keeps the table order.
      Put16(0x280 + 2 * i, static_cast<uint16_t>(i));
      std::strcpy(reinterpret_cast<char*>(&bytes_[0x2C0 + 0x20 * i]), names[i]);
    }
    std::strcpy(reinterpret_cast<char*>(&bytes_[0x2A0]), "KERNEL32.Sleep");
  }

  void Put16(size_t at, uint16_t v) { std::memcpy(&bytes_[at], &v, 2); }
  void Put32(size_t at, uint32_t v) { std::memcpy(&bytes_[at], &v, 4); }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

TEST(ImageExportsTest, ListsNamedRoutinesWithAbsoluteAddresses) {
  ExportImage image;
  auto exports = ReadImageExports(image.Bytes(), 0x140000000);
  ASSERT_EQ(exports.size(), 3u);
  EXPECT_EQ(exports[0].name, "Faultlog_Later");
  // 0x140000000 plus the routine's 0x900, so addresses come back absolute.
  EXPECT_EQ(exports[0].address, 0x140000900u);
  EXPECT_EQ(exports[1].name, "ExceptionManager");
  EXPECT_EQ(exports[2].address, 0x140000A00u);
}

TEST(ImageExportsTest, DamageGivesFewerOrNoRoutinesNeverAnOverread) {
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    size_t expected;
  };
  // Each row writes one 32-bit value at an offset and gives the expected count. Ordinal 9 is
  // beyond the 4 functions, so only that name is lost, leaving 2. Address 0x5000 lies outside the
  // 0x1000-byte image and drops one more entry.
  const Case cases[] = {
      {"no MZ", 0, 0, 0},
      {"PE header past the end", 0x3C, 0xFFFFFFF0, 0},
      {"unknown optional header", 0x80 + 24, 0x999, 0},
      {"directory past the end", 0x80 + 24 + 112, 0xFFFFFF00, 0},
      {"name table past the end", 0x200 + 32, 0x7FFFFFFF, 0},
      {"huge name count", 0x200 + 24, 0xFFFFFFFF, 0},
      {"ordinal beyond the functions", 0x280, 9, 2},
      {"name without its end", 0x260, 0xFFC, 2},
      {"code outside the image", 0x240 + 12, 0x5000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportImage image;
    image.Put32(c.at, c.value);
    // Filling the last four bytes with 'x' makes the name at 0xFFC run to the buffer end with no
    // terminating zero.
    if (c.at == 0x260) {
      std::memset(&image.Bytes()[0xFFC], 'x', 4);
    }
    EXPECT_EQ(ReadImageExports(image.Bytes(), 0).size(), c.expected);
  }
}

TEST(ImageExportsTest, EveryTruncationIsSafe) {
  ExportImage image;
  // Every length below 0x300 covers the headers, the directory and the tables, and cuts into the
  // name strings.
  for (size_t size = 0; size < 0x300; ++size) {
    std::span<const uint8_t> cut(image.Bytes().data(), size);
    EXPECT_LE(ReadImageExports(cut, 0).size(), 3u);
  }
}

}  // namespace
}  // namespace tessalo

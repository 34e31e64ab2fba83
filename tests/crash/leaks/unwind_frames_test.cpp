#include "crash/leaks/unwind_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tessalo::leaks {
namespace {

// Unwind codes as a compiler writes them, newest first: (prologue offset, op | info << 4).
struct TUnwindInfo {
  std::vector<uint16_t> codes;
  std::optional<uint32_t> parent;  // chained to the entry whose unwind data lies here
};

// An image whose unwind data lie at 0x100, 0x200, ...
std::vector<uint8_t> ImageOf(const std::vector<TUnwindInfo>& infos) {
  std::vector<uint8_t> image(0x100 * (infos.size() + 1), 0);
  for (size_t n = 0; n < infos.size(); ++n) {
    size_t at = 0x100 * (n + 1);
    const TUnwindInfo& info = infos[n];
    image[at] = static_cast<uint8_t>(1 | (info.parent ? 0x4 << 3 : 0));
    image[at + 2] = static_cast<uint8_t>(info.codes.size());
    at += 4;
    for (const uint16_t code : info.codes) {
      image[at++] = static_cast<uint8_t>(code);
      image[at++] = static_cast<uint8_t>(code >> 8);
    }
    if (info.parent) {
      at += (info.codes.size() % 2) * 2;
      at += 8;  // begin and end of the parent
      for (int i = 0; i < 4; ++i) {
        image[at++] = static_cast<uint8_t>(*info.parent >> (8 * i));
      }
    }
  }
  return image;
}

uint16_t Code(uint8_t op, uint8_t info) {
  return static_cast<uint16_t>((op | info << 4) << 8 | 0x10);
}

TEST(UnwindFramesTest, ThePrologueCountsPushesAndAllocations) {
  struct TCase {
    const char* name;
    std::vector<uint16_t> codes;
    std::optional<uint64_t> bytes;
  };
  const std::vector<TCase> cases = {
      // sub rsp, 0x28 after lea rbp; push rbx; push rbp
      {"small frame", {Code(2, 4), Code(3, 0), Code(0, 3), Code(0, 5)}, 56},
      {"large frame in 8-byte units", {Code(1, 0), 0x0040, Code(0, 5)}, 0x40 * 8 + 8},
      {"large frame in bytes", {Code(1, 1), 0x0010, 0x0001, Code(0, 5)}, 0x10010 + 8},
      {"saved registers take no room of their own",
       {Code(4, 3), 0x0002, Code(8, 6), 0x0003, Code(5, 7), 0, 0, Code(2, 0)},
       8},
      {"no codes: a leaf", {}, 0},
      {"machine frame", {Code(10, 0)}, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> image = ImageOf({{c.codes, std::nullopt}});
    EXPECT_EQ(PrologueStackBytes(image, 0x100), c.bytes);
  }
}

TEST(UnwindFramesTest, AChainedEntryAddsItsParentsPrologue) {
  const std::vector<uint8_t> image =
      ImageOf({{{Code(2, 1)}, 0x200}, {{Code(2, 4), Code(0, 3), Code(0, 5)}, std::nullopt}});
  EXPECT_EQ(PrologueStackBytes(image, 0x100), 16 + 56);
}

TEST(UnwindFramesTest, UnreadableUnwindDataGiveNothing) {
  const std::vector<uint8_t> image = ImageOf({{{Code(1, 0)}, std::nullopt}});  // size cut off
  EXPECT_EQ(PrologueStackBytes(std::span(image).first(0x106), 0x100), std::nullopt);
  EXPECT_EQ(PrologueStackBytes(image, 0x5000), std::nullopt);
  const std::vector<uint8_t> loop = ImageOf({{{}, 0x100}});  // chained to itself
  EXPECT_EQ(PrologueStackBytes(loop, 0x100), std::nullopt);
}

TEST(UnwindFramesTest, EachCallerIsFoundBehindTheFrameOfItsCallee) {
  // Routines at 0x1000 (frame 16 bytes), 0x2000 (frame 0) and 0x3000 (no unwind data);
  // 0x1500 is a left-over return address inside the first frame.
  const std::vector<uint8_t> image = ImageOf({{{Code(2, 1)}, std::nullopt}, {{}, std::nullopt}});
  const std::map<uint64_t, uint32_t> unwindOf = {{0x1000, 0x100}, {0x2000, 0x200}};
  const TFindUnwindData find = [&](uint64_t address) -> std::optional<TUnwindData> {
    auto found = unwindOf.find(address & ~0xFFFull);
    if (found == unwindOf.end()) {
      return std::nullopt;
    }
    return TUnwindData{image, found->second};
  };
  const auto isReturn = [](uint64_t value) { return value >= 0x1000 && value < 0x4000; };
  const uint64_t slots[] = {0x1010, 0x1500, 0x77, 0x2020, 0x3030, 0x1040, 0x1050};
  EXPECT_EQ(ReturnAddressesOf(slots, std::size(slots), find, isReturn),
            (std::vector<uint64_t>{0x1010, 0x2020, 0x3030}));
  // A frame that reaches past the copy ends the walk.
  EXPECT_EQ(ReturnAddressesOf(slots, 3, find, isReturn), (std::vector<uint64_t>{0x1010}));
  const uint64_t noReturn[] = {0x77, 0x1010};
  EXPECT_TRUE(ReturnAddressesOf(noReturn, 2, find, isReturn).empty());
}

}  // namespace
}  // namespace tessalo::leaks

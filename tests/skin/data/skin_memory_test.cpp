// A skin with a picture too large to hold: the picture is left out like a missing one and
// the rest of the skin loads. The memory runs out for real: this program's own operator
// new refuses large blocks while a test asks it to.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "skin/data/skin_loader.h"
#include "skin/store/byte_order.h"
#include "skin_fixture.h"
#include "store_fixtures.h"

namespace {

std::atomic<size_t> refuseAbove{0};

}  // namespace

void* operator new(std::size_t size) {
  size_t limit = refuseAbove.load();
  if (limit != 0 && size > limit) {
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size != 0 ? size : 1)) {
    return block;
  }
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace tessalo::skin {
namespace {

// A 1-bit bitmap: one byte of file holds eight pixels, each four bytes in memory.
std::vector<uint8_t> OneBitBmp(int32_t width, int32_t height) {
  uint32_t rowBytes = (static_cast<uint32_t>(width) + 31) / 32 * 4;
  uint32_t dataSize = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> file{'B', 'M'};
  AppendUInt32Le(file, 62 + dataSize);
  AppendUInt32Le(file, 0);
  AppendUInt32Le(file, 62);
  AppendUInt32Le(file, 40);
  AppendUInt32Le(file, static_cast<uint32_t>(width));
  AppendUInt32Le(file, static_cast<uint32_t>(height));
  AppendUInt32Le(file, 1u | 1u << 16);
  for (uint32_t value : {0u, dataSize, 2835u, 2835u, 2u, 0u}) {
    AppendUInt32Le(file, value);
  }
  AppendUInt32Le(file, 0x000000);
  AppendUInt32Le(file, 0xFFFFFF);
  file.resize(file.size() + dataSize, 0);
  return file;
}

class RefusedMemory {
 public:
  explicit RefusedMemory(size_t above) { refuseAbove = above; }
  ~RefusedMemory() { refuseAbove = 0; }
};

TEST(SkinMemoryTest, APictureThatCannotBeHeldIsLeftOutAndTheSkinStillLoads) {
  // 1024 x 1024 pixels: a file of 128 KB, 4 MB of pixels.
  std::vector<uint8_t> huge = OneBitBmp(1024, 1024);
  std::vector<uint8_t> small = testing::BmpFile(TPixelImage(6, 21, 0x336699));
  std::vector<uint8_t> store = fixtures::PackLiterals(fixtures::ArchiveBytes(fixtures::LayoutOf(
      {{"skin.ini", "[SunkEdge]\nImage=huge.bmp\n[ExtraImages]\nImage=small.bmp\n"},
       {"huge.bmp", std::string(huge.begin(), huge.end())},
       {"small.bmp", std::string(small.begin(), small.end())}})));

  std::optional<TSkinModel> skin;
  {
    RefusedMemory refused(2 << 20);
    skin = LoadSkin(store, testing::TestEnvironment(), [](const std::string&) {});
  }
  ASSERT_TRUE(skin) << "the whole skin was rejected for one picture";
  EXPECT_TRUE(skin->sunkEdge == nullptr || skin->sunkEdge->bitmap.IsEmpty())
      << "the picture that did not fit is there";
  ASSERT_TRUE(skin->extraImages);
  EXPECT_EQ(skin->extraImages->bitmap.Dimensions(), (Size{6, 21}));

  // With memory enough the same store holds the picture: the test above is about memory.
  std::optional<TSkinModel> roomy = LoadSkin(store, testing::TestEnvironment(), nullptr);
  ASSERT_TRUE(roomy && roomy->sunkEdge);
  EXPECT_EQ(roomy->sunkEdge->bitmap.Dimensions(), (Size{1024, 1024}));
}

}  // namespace
}  // namespace tessalo::skin

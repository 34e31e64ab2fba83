// Builds skins from arbitrary INI texts over a store of small pictures of odd shapes,
// and decodes arbitrary bitmap files: nothing may read out of bounds or loop.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "skin/data/bmp_decoder.h"
#include "skin/data/skin_builder.h"
#include "skin_fixture.h"

using namespace tessalo::skin;

namespace {

// The pictures are packed and unpacked once; each input only brings its INI text.
const TSkinReader& Pictures() {
  static const TSkinReader reader = [] {
    TSkinReader pictures;
    pictures.ReadStore(testing::StoreOf("", {{"a.bmp", TPixelImage(1, 1, 0xFF00FF)},
                                             {"b.bmp", TPixelImage(50, 21, 0x123456)},
                                             {"c.bmp", TPixelImage(3, 40, 0x654321)}}));
    return pictures;
  }();
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    DecodeBmp(rest);
    return 0;
  }
  TQuickIni ini;
  ini.LoadFromText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  BuildSkin(Pictures(), ini, testing::TestEnvironment());
  return 0;
}

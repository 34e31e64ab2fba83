/*
 * Builds small in-memory skin stores for tests. BmpFile writes an image as a 24-bit bitmap file,
 * and StoreOf packs those files with the INI text under "skin.ini" using the store fixtures.
 * TestEnvironment supplies a fixed colour resolver and scroll arrow width. BuildFrom runs LoadSkin
 * on such a store and turns a rejected store or any message into a test failure.
 */
#include "skin_fixture.h"

#include <gtest/gtest.h>

#include "skin/data/colour_table.h"
#include "skin/data/skin_loader.h"
#include "skin/store/byte_order.h"
#include "store_fixtures.h"

namespace tessalo::skin::testing {

std::vector<uint8_t> BmpFile(const TPixelImage& image) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
  uint32_t rowBytes = (static_cast<uint32_t>(image.Width()) * 3 + 3) / 4 * 4;
  uint32_t dataSize = rowBytes * static_cast<uint32_t>(image.Height());
  std::vector<uint8_t> file{'B', 'M'};
  // The file size is the 14-byte file header plus the 40-byte info header (54 together) plus the
  // pixel data. The next two writes are the reserved field and the data offset.
  AppendUInt32Le(file, 54 + dataSize);
  AppendUInt32Le(file, 0);
  AppendUInt32Le(file, 54);
  AppendUInt32Le(file, 40);
  AppendUInt32Le(file, static_cast<uint32_t>(image.Width()));
  AppendUInt32Le(file, static_cast<uint32_t>(image.Height()));
  // Planes (1) and bit count (24) are two 16-bit fields, written here as one little-endian 32-bit
  // value.
  AppendUInt32Le(file, 1u | 24u << 16);
  // These are compression none, the data size, 2835 pixels per metre in both directions, and no
  // palette entries.
  for (uint32_t value : {0u, dataSize, 2835u, 2835u, 0u, 0u}) {
    AppendUInt32Le(file, value);
  }
  // A positive height means bottom-up rows, so the last image row is written first.
  for (int y = image.Height() - 1; y >= 0; --y) {
    size_t start = file.size();
    for (int x = 0; x < image.Width(); ++x) {
      uint32_t colour = image.Pixel(x, y);
      // The bytes go high first, giving the file's blue-green-red order for colours held with red
      // in the low byte.
      file.insert(file.end(), {static_cast<uint8_t>(colour >> 16),
                               static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
    }
    // Zero bytes fill the row out to rowBytes.
    file.resize(start + rowBytes, 0);
  }
  return file;
}

std::vector<uint8_t> StoreOf(const std::string& ini,
                             const std::map<std::string, TPixelImage>& pictures) {
  // The INI text comes first. The map then adds the pictures in name order.
  std::vector<std::pair<std::string, std::string>> entries{{"skin.ini", ini}};
  for (const auto& [name, image] : pictures) {
    std::vector<uint8_t> file = BmpFile(image);
    entries.emplace_back(name, std::string(file.begin(), file.end()));
  }
  return fixtures::PackLiterals(fixtures::ArchiveBytes(fixtures::LayoutOf(entries)));
}

uint32_t TestSystemColour(uint32_t number) {
  return 0x0A0A0A + number;
}

TSkinEnvironment TestEnvironment() {
  TSkinEnvironment environment;
  environment.resolveColour = [](uint32_t colour) {
    // A value with its top byte 0xFF is a system colour reference whose number is the low byte, so
    // 0xFF000005 resolves to 0x0A0A0F. Any other value passes through unchanged.
    return (colour & 0xFF000000) == 0xFF000000 ? TestSystemColour(colour & 0xFF) : colour;
  };
  environment.scrollArrowWidth = 17;
  return environment;
}

TSkinModel BuildFrom(const std::string& ini, const std::map<std::string, TPixelImage>& pictures) {
  std::optional<TSkinModel> skin =
      LoadSkin(StoreOf(ini, pictures), TestEnvironment(),
               [](const std::string& text) { ADD_FAILURE() << "unexpected message: " << text; });
  if (!skin) {
    ADD_FAILURE() << "the store was rejected";
    // A default model is returned so that the calling test can go on and report its own failures.
    return {};
  }
  return std::move(*skin);
}

TPixelImage Plain(int width, int height, uint32_t colour) {
  return TPixelImage(width, height, colour);
}

}  // namespace tessalo::skin::testing

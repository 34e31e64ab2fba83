#pragma once
// Small skins for the data model's tests: INI text plus pictures, packed into a store
// the way the reader expects.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "skin/data/skin_builder.h"
#include "skin/data/skin_model.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin::testing {

// A 24-bit bottom-up bitmap file of image.
std::vector<uint8_t> BmpFile(const TPixelImage& image);

// A compressed store holding "skin.ini" and the pictures under their names.
std::vector<uint8_t> StoreOf(const std::string& ini,
                             const std::map<std::string, TPixelImage>& pictures = {});

// System colour number n resolves to 0x0A0A0A + n; the scroll arrow is 17 pixels wide.
uint32_t TestSystemColour(uint32_t number);
TSkinEnvironment TestEnvironment();

// Loads a store built by StoreOf; fails the test when the store is rejected.
TSkinModel BuildFrom(const std::string& ini,
                     const std::map<std::string, TPixelImage>& pictures = {});

// An image of one colour.
TPixelImage Plain(int width, int height, uint32_t colour);

}  // namespace tessalo::skin::testing

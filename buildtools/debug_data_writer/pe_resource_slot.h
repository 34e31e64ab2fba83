#pragma once
// The reserved "FLDATA" resource of a linked PE file, filled in place: the container
// goes where the placeholder's bytes are, the rest of the placeholder is cleared, and
// the resource's size in the resource directory becomes the container's length.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessalo::writer {

inline constexpr const char* kEmbeddedResourceName = "FLDATA";

struct TResourceSlot {
  size_t fileOffset = 0;       // of the resource's bytes
  size_t capacity = 0;         // the size the resource was linked with
  size_t sizeFieldOffset = 0;  // of the data entry's Size
};

struct TPeLayout {
  uint64_t imageBase = 0;
  size_t checkSumOffset = 0;
  uint32_t checkSum = 0;
};

// Throws std::runtime_error naming what is missing or malformed.
TPeLayout ReadPeLayout(std::span<const uint8_t> image);
// The raw-data resource (type 10) of that name, first language.
TResourceSlot FindResourceSlot(std::span<const uint8_t> image, const std::string& name);

// Throws when the container does not fit the slot. Keeps a non-zero checksum correct.
void FillResourceSlot(std::vector<uint8_t>& image, const TResourceSlot& slot,
                      std::span<const uint8_t> container);

// The PE checksum (the image's 16-bit word sum with carries, plus its length), counted
// with the checksum field itself as zero.
uint32_t PeCheckSum(std::span<const uint8_t> image, size_t checkSumOffset);

}  // namespace tessalo::writer

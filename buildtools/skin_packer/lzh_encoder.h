#pragma once
// The LZHUF encoder: packs bytes into the compressed form that TLZH unpacks.

#include <cstdint>
#include <span>
#include <vector>

namespace tessalo::skin::packer {

// A 32-bit little-endian length, then the bit stream. Throws std::length_error for
// 4 GB or more.
std::vector<uint8_t> LzhPack(std::span<const uint8_t> data);

}  // namespace tessalo::skin::packer

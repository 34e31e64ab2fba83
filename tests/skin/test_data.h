#pragma once
// Deterministic inputs of a chosen size for the packing tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::skin::fixtures {

enum class TDataKind { Random, Text, Zeros, Spaces, ShortPeriod };

std::vector<uint8_t> MakeData(TDataKind kind, size_t size, uint32_t seed = 1);
std::string KindName(TDataKind kind);

}  // namespace tessalo::skin::fixtures

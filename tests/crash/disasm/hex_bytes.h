#pragma once
// Instruction bytes written as hex pairs separated by blanks: "8B 45 F8".

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tessalo::test {

inline std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  std::istringstream in(hex);
  std::string pair;
  while (in >> pair) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  return bytes;
}

}  // namespace tessalo::test

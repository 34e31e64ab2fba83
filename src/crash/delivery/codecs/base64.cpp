/*
 * Encodes bytes three at a time into four alphabet characters with "=" padding, and decodes each
 * four characters back to three bytes through a table built at compile time from the same
 * alphabet.
 */
#include "crash/delivery/codecs/base64.h"

#include <array>
#include <cstdint>

namespace tessalo {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  // Entries not set here stay zero, so any character outside the alphabet, "=" included, decodes
  // as value 0.
  for (uint8_t value = 0; value < 64; ++value) {
    table[static_cast<uint8_t>(kAlphabet[value])] = value;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64Buffer(const void* bytes, size_t length) {
  const auto* in = static_cast<const uint8_t*>(bytes);
  std::string out;
  // Four characters per started group of three bytes: 5 bytes give (7 / 3) * 4 = 8.
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // The 24-bit group is split into four 6-bit indices, highest first.
    uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  size_t rest = length - i;
  // One leftover byte gives 8 bits, so two characters and "==": "M" (0x4D) encodes as "TQ==".
  if (rest == 1) {
    uint32_t group = uint32_t{in[i]} << 16;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64Text(std::string_view text) {
  return Base64Buffer(text.data(), text.size());
}

std::string FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) {
    return {};
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  // Every quartet yields three bytes, padding included; the bytes that padding stands for are
  // trimmed afterwards.
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    for (size_t j = 0; j < 4; ++j) {
      group = (group << 6) | kDecodeTable[static_cast<uint8_t>(text[i + j])];
    }
    out += static_cast<char>(group >> 16);
    out += static_cast<char>((group >> 8) & 0xFF);
    out += static_cast<char>(group & 0xFF);
  }
  size_t padding = 0;
  // Only up to two "=" at the very end count, each dropping one byte: "TQ==" first yields three
  // bytes, then loses two, leaving "M".
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  out.resize(out.size() - padding);
  return out;
}

}  // namespace tessalo

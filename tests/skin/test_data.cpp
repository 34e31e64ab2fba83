/*
 * Produces deterministic byte sequences of exactly the requested size, with the same seed always
 * giving the same bytes, for the packing tests. Five kinds cover incompressible bytes, word-like
 * text, long runs of zeros or spaces and a 7-byte repeating pattern. KindName gives each kind a
 * label for test output.
 */
#include "test_data.h"

namespace tessalo::skin::fixtures {

std::vector<uint8_t> MakeData(TDataKind kind, size_t size, uint32_t seed) {
  static const char* const kWords[] = {"[Buttons]", "Image=", "button", ".bmp", "\r\n",
                                       "LeftWidth", "=4",     "Title",  " ",    "Colour"};
  std::vector<uint8_t> data;
  data.reserve(size);
  uint32_t state = seed;
  // A linear congruential step modulo 2^32; only the top 24 bits are returned because the low bits
  // of such a generator repeat with short periods.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (data.size() < size) {
    switch (kind) {
      case TDataKind::Random:
        data.push_back(static_cast<uint8_t>(next()));
        break;
      case TDataKind::Text:
        // Picks one of the ten words and copies it until the size is reached, so the last word may
        // be cut short.
        for (const char* c = kWords[next() % 10]; *c != '\0' && data.size() < size; ++c) {
          data.push_back(static_cast<uint8_t>(*c));
        }
        break;
      case TDataKind::Zeros:
        data.push_back(0);
        break;
      case TDataKind::Spaces:
        data.push_back(' ');
        break;
      case TDataKind::ShortPeriod:
        // The pattern is chosen by position, so the data repeats every 7 bytes.
        data.push_back(static_cast<uint8_t>("skin!!?"[data.size() % 7]));
        break;
    }
  }
  return data;
}

std::string KindName(TDataKind kind) {
  switch (kind) {
    case TDataKind::Random:
      return "random";
    case TDataKind::Text:
      return "text";
    case TDataKind::Zeros:
      return "zeros";
    case TDataKind::Spaces:
      return "spaces";
    case TDataKind::ShortPeriod:
      return "short period";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

}  // namespace tessalo::skin::fixtures

/*
 * XORs every byte with the key, so running it twice with one key restores the text.
 */
#include "crash/options/text_scrambling.h"

namespace tessalo {

std::string ScrambleText(std::string_view text, uint8_t key) {
  std::string out(text);
  ScrambleInPlace(out, key);
  return out;
}

void ScrambleInPlace(std::string& text, uint8_t key) {
  for (char& c : text) {
    c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  }
}

}  // namespace tessalo

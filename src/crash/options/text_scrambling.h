#pragma once
// Texts in a stored options block are XORed byte by byte with a one-byte key, so that
// addresses and passwords do not show as plain text in the executable. The key is a
// build setting (TESSALO_OPTIONS_TEXT_KEY) shared by the tool that writes the block and
// the reader; it keeps casual eyes out and is no protection against anyone who reads
// the program.

#include <cstdint>
#include <string>
#include <string_view>

#ifndef TESSALO_OPTIONS_TEXT_KEY
#error "TESSALO_OPTIONS_TEXT_KEY must be defined by the build"
#endif

namespace tessalo {

inline constexpr uint8_t kOptionsTextKey = TESSALO_OPTIONS_TEXT_KEY;

// Scrambling and unscrambling are the same operation.
std::string ScrambleText(std::string_view text, uint8_t key);
void ScrambleInPlace(std::string& text, uint8_t key);

}  // namespace tessalo

#pragma once
// Base64 with the standard alphabet and "=" padding, without line breaks:
// mail attachments and authentication break the lines themselves.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessalo {

// 4 * ceil(length / 3) characters; nothing for an empty buffer.
std::string Base64Buffer(const void* bytes, size_t length);

std::string Base64Text(std::string_view text);

// An input whose length is not a multiple of 4 gives an empty result. Otherwise the
// result has length * 3 / 4 bytes, less one for each of up to two trailing "=".
// Characters outside the alphabet are not rejected; they count as zero bits.
std::string FromBase64(std::string_view text);

}  // namespace tessalo

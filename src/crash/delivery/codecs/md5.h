#pragma once
// MD5 (RFC 1321): the cipher derives its key from it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessalo {

using Md5Hash = std::array<uint8_t, 16>;

Md5Hash Md5Digest(const void* bytes, size_t length);

}  // namespace tessalo

/*
 * Reads the named exports of a loaded PE image using the shared header parser and little-endian
 * readers, walking the export name, ordinal and function tables in step. An entry whose reads
 * fail, or whose code lies outside the image, is skipped on its own.
 */
#include "crash/debuginfo/pe/image_exports.h"

#include <cstring>
#include <optional>
#include <string>

#include "crash/debuginfo/pe/le_bytes.h"
#include "crash/debuginfo/pe/pe_headers.h"

namespace tessalo {
namespace {

using dbg::U16At;
using dbg::U32At;

// A zero-ended name that lies wholly inside the image.
std::optional<std::string> TextAt(std::span<const uint8_t> image, uint64_t offset) {
  if (offset >= image.size()) {
    return std::nullopt;
  }
  const uint8_t* start = image.data() + offset;
  const void* end = std::memchr(start, 0, image.size() - offset);
  if (end == nullptr) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(start),
                     static_cast<const uint8_t*>(end) - start);
}

}  // namespace

std::vector<TFaultFunctionInfo> ReadImageExports(std::span<const uint8_t> image, uint64_t base) {
  std::vector<TFaultFunctionInfo> exports;
  std::optional<dbg::TPeHeaders> headers = dbg::ReadPeHeaders(image);
  if (!headers || headers->exportDirectoryAddress == 0 || headers->exportDirectorySize == 0) {
    return exports;
  }
  const uint32_t directory = headers->exportDirectoryAddress;
  // These fields are the function count, the name count and the relative addresses of the
  // function, name and ordinal tables; the additions are 64-bit, so they cannot wrap.
  auto functionCount = U32At(image, directory + 20ull);
  auto nameCount = U32At(image, directory + 24ull);
  auto functionsRva = U32At(image, directory + 28ull);
  auto namesRva = U32At(image, directory + 32ull);
  auto ordinalsRva = U32At(image, directory + 36ull);
  if (!functionCount || !nameCount || !functionsRva || !namesRva || !ordinalsRva) {
    return exports;
  }
  // Each name costs at least 6 bytes of tables, so a count that cannot fit is damage.
  if (*nameCount > image.size() / 6) {
    // For example, a 60000-byte image admits at most 10000 names.
    return exports;
  }
  for (uint32_t i = 0; i < *nameCount; ++i) {
    auto nameRva = U32At(image, *namesRva + 4ull * i);
    auto ordinal = U16At(image, *ordinalsRva + 2ull * i);
    if (!nameRva || !ordinal || *ordinal >= *functionCount) {
      continue;
    }
    // The ordinal read for name i indexes the function table directly.
    auto codeRva = U32At(image, *functionsRva + 4ull * *ordinal);
    auto name = TextAt(image, *nameRva);
    if (!codeRva || !name || *codeRva == 0 || *codeRva >= image.size()) {
      continue;
    }
    // An address inside the directory is the text of a forwarder, not code.
    bool forwarded = *codeRva >= directory && *codeRva - directory < headers->exportDirectorySize;
    if (!forwarded) {
      // Addresses become absolute by adding the load base; the code size is left for a search to
      // measure.
      exports.push_back({std::move(*name), base + *codeRva, std::nullopt});
    }
  }
  return exports;
}

}  // namespace tessalo

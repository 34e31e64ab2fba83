/*
 * Parses a PE image's DOS header, NT signature, file header and optional header in that order,
 * each offset derived from the one before, and keeps only the bitness, three data directories and
 * the section table. Every read goes through the bounds-checked helpers, so a truncated image
 * gives none instead of a read past the span. FindSection then searches the parsed table by exact
 * name.
 */
#include "crash/debuginfo/pe/pe_headers.h"

#include <algorithm>

#include "crash/debuginfo/pe/le_bytes.h"

namespace tessalo::dbg {
namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kExportDirectoryIndex = 0;
constexpr uint32_t kExceptionDirectoryIndex = 3;
constexpr uint32_t kDebugDirectoryIndex = 6;
constexpr uint32_t kSectionHeaderSize = 40;

}  // namespace

std::optional<TPeHeaders> ReadPeHeaders(std::span<const uint8_t> image) {
  if (U16At(image, 0) != uint16_t{'M' | 'Z' << 8}) {
    return std::nullopt;
  }
  std::optional<uint32_t> ntHeaders = U32At(image, 0x3C);
  // The 32-bit value at 0x3C is the offset of the "PE\0\0" signature; a missing value or any other
  // four bytes there rejects the image.
  if (!ntHeaders || U32At(image, *ntHeaders) != uint32_t{'P' | 'E' << 8}) {
    return std::nullopt;
  }
  // The file header follows the 4-byte signature: section count at +2, optional header size at
  // +16, and the optional header itself at +20.
  uint64_t fileHeader = uint64_t{*ntHeaders} + 4;
  std::optional<uint16_t> sectionCount = U16At(image, fileHeader + 2);
  std::optional<uint16_t> optionalHeaderSize = U16At(image, fileHeader + 16);
  uint64_t optionalHeader = fileHeader + 20;
  std::optional<uint16_t> magic = U16At(image, optionalHeader);
  if (!sectionCount || !optionalHeaderSize || !magic ||
      (*magic != kPe32Magic && *magic != kPe32PlusMagic)) {
    return std::nullopt;
  }
  bool plus = *magic == kPe32PlusMagic;
  // PE32+ fields before the directory count are wider, so the count (and the table after it) sit
  // 16 bytes further: 108 instead of 92.
  std::optional<uint32_t> directoryCount = U32At(image, optionalHeader + (plus ? 108 : 92));
  uint64_t directories = optionalHeader + (plus ? 112 : 96);

  // A directory counts only when the header says it has one and it lies inside the header.
  auto readDirectory = [&](uint32_t index, uint32_t& address, uint32_t& size) {
    // Each entry is 8 bytes, address then size; the debug directory (index 6) lies at directories
    // + 48. A directory that fails the test keeps its zero fields.
    uint64_t entry = directories + index * 8;
    if (directoryCount && *directoryCount > index &&
        entry + 8 <= optionalHeader + *optionalHeaderSize) {
      // The entry may lie inside the declared header but past the end of a cut image; those words
      // then read as zero.
      address = U32At(image, entry).value_or(0);
      size = U32At(image, entry + 4).value_or(0);
    }
  };
  TPeHeaders headers;
  headers.plus = plus;
  readDirectory(kExportDirectoryIndex, headers.exportDirectoryAddress, headers.exportDirectorySize);
  readDirectory(kDebugDirectoryIndex, headers.debugDirectoryAddress, headers.debugDirectorySize);
  readDirectory(kExceptionDirectoryIndex, headers.exceptionDirectoryAddress,
                headers.exceptionDirectorySize);
  // The section table starts after the optional header's declared size, not after the last
  // directory read.
  uint64_t section = optionalHeader + *optionalHeaderSize;
  for (uint32_t index = 0; index < *sectionCount; ++index, section += kSectionHeaderSize) {
    // The HasBytes check covers all 40 bytes, so the dereferenced reads below always have a value;
    // one cut section header rejects the whole image.
    if (!HasBytes(image, section, kSectionHeaderSize)) {
      return std::nullopt;
    }
    const char* name = reinterpret_cast<const char*>(image.data() + section);
    TPeSection entry;
    // The name field is 8 bytes, NUL-padded; an 8-character name has no NUL, so the search stops
    // at name + 8.
    entry.name.assign(name, std::find(name, name + 8, '\0'));
    entry.virtualSize = *U32At(image, section + 8);
    entry.virtualAddress = *U32At(image, section + 12);
    entry.sizeOfRawData = *U32At(image, section + 16);
    headers.sections.push_back(std::move(entry));
  }
  return headers;
}

// Case-sensitive; the first match wins when names repeat, and null comes back when none matches.
const TPeSection* FindSection(const TPeHeaders& headers, std::string_view name) {
  for (const TPeSection& section : headers.sections) {
    if (section.name == name) {
      return &section;
    }
  }
  return nullptr;
}

}  // namespace tessalo::dbg

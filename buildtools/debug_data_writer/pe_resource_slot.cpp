/*
 * Finds a named raw-data resource in a 64-bit PE image held in memory, overwrites its bytes in
 * place and keeps the header checksum consistent. ReadHeaders parses the DOS, PE and optional
 * headers and the section table, and FileOffsetOf maps RVAs to file offsets through that table.
 * FindEntry and Subdirectory walk the resource directory's three levels: type, name and language.
 * FindResourceSlot returns offsets that FillResourceSlot then writes through, so both calls must
 * see the same image layout. Every header field is read through Read, which throws on an offset
 * outside the buffer.
 */
#include "debug_data_writer/pe_resource_slot.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace tessalo::writer {
namespace {

// In the PE format, resource type id 10 is raw application data (RT_RCDATA).
constexpr uint32_t kRawDataType = 10;
// In a directory entry this high bit marks a name in the first word, or a subdirectory in the
// second word; the low 31 bits are an offset from the start of the resource directory.
constexpr uint32_t kSubdirectoryBit = 0x80000000;

// Reads size bytes, at most 4, as little-endian. Bytes are folded from the highest address down,
// so bytes 4D 5A at offset 0 give 0x5A4D. The bounds test uses a subtraction so that offset + size
// cannot overflow.
uint32_t Read(std::span<const uint8_t> image, size_t offset, size_t size) {
  if (offset > image.size() || image.size() - offset < size) {
    throw std::runtime_error("the PE file is cut short");
  }
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) {
    value = value << 8 | image[offset + i];
  }
  return value;
}

uint64_t Read64(std::span<const uint8_t> image, size_t offset) {
  return Read(image, offset, 4) | static_cast<uint64_t>(Read(image, offset + 4, 4)) << 32;
}

// Section header fields as stored in the 40-byte table entry: VirtualSize at +8, VirtualAddress at
// +12, SizeOfRawData at +16 and PointerToRawData at +20.
struct TSection {
  uint32_t virtualAddress = 0;
  uint32_t virtualSize = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
};

struct THeaders {
  size_t optionalHeader = 0;
  std::vector<TSection> sections;
  uint32_t resourceRva = 0;
};

// Uses PE32+ offsets: e_lfanew at 0x3C, NumberOfSections at +6 and SizeOfOptionalHeader at +20
// after the signature, and the optional header 24 bytes after it. Magic 0x20B is required because
// the later offsets, such as data directories from +112, hold only for that layout.
THeaders ReadHeaders(std::span<const uint8_t> image) {
  if (Read(image, 0, 2) != 0x5A4D) {
    throw std::runtime_error("not a PE file (no MZ header)");
  }
  const size_t pe = Read(image, 0x3C, 4);
  if (Read(image, pe, 4) != 0x00004550) {
    throw std::runtime_error("not a PE file (no PE signature)");
  }
  const size_t sectionCount = Read(image, pe + 6, 2);
  const size_t optionalSize = Read(image, pe + 20, 2);
  THeaders headers;
  headers.optionalHeader = pe + 24;
  if (Read(image, headers.optionalHeader, 2) != 0x20B) {
    throw std::runtime_error("not a 64-bit PE file");
  }
  // NumberOfRvaAndSizes must exceed 2 for the resource directory to exist. It is index 2, at 112 +
  // 2 * 8 = 128. Otherwise resourceRva stays 0, which FindResourceSlot reports as having no
  // resources.
  if (Read(image, headers.optionalHeader + 108, 4) > 2) {
    headers.resourceRva = Read(image, headers.optionalHeader + 128, 4);
  }
  // The section table follows the optional header by its declared size, not a fixed size.
  const size_t table = headers.optionalHeader + optionalSize;
  for (size_t i = 0; i < sectionCount; ++i) {
    const size_t at = table + i * 40;
    // Brace order matches TSection's field order, which differs from the on-disk order of the
    // fields.
    headers.sections.push_back({Read(image, at + 12, 4), Read(image, at + 8, 4),
                                Read(image, at + 16, 4), Read(image, at + 20, 4)});
  }
  return headers;
}

// The file offset of count bytes at rva, all inside one section's raw data.
size_t FileOffsetOf(const THeaders& headers, uint64_t rva, uint64_t count) {
  for (const TSection& section : headers.sections) {
    // Only the part backed by file data counts, the smaller of raw and virtual size, and the end
    // is computed in 64 bits so rva + count cannot wrap. Example: a section at VA 0x3000 with raw
    // offset 0x1400 maps rva 0x3010 to file offset 0x1410.
    if (rva >= section.virtualAddress &&
        rva + count <=
            uint64_t{section.virtualAddress} + std::min(section.rawSize, section.virtualSize)) {
      return static_cast<size_t>(section.rawOffset + (rva - section.virtualAddress));
    }
  }
  throw std::runtime_error("a resource lies outside the file's sections");
}

// A directory name is a 16-bit length followed by that many UTF-16 code units. The name is
// compared case-insensitively in ASCII, and any code unit above 127 is a mismatch.
bool NameMatches(std::span<const uint8_t> image, size_t offset, const std::string& name) {
  const size_t length = Read(image, offset, 2);
  if (length != name.size()) {
    return false;
  }
  for (size_t i = 0; i < length; ++i) {
    const uint32_t c = Read(image, offset + 2 + 2 * i, 2);
    if (c > 127 ||
        std::toupper(static_cast<int>(c)) != std::toupper(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

// The OffsetToData of the entry of a resource directory that matches the id or name.
std::optional<uint32_t> FindEntry(std::span<const uint8_t> image, size_t sectionStart,
                                  size_t directory, std::optional<uint32_t> id,
                                  const std::string& name) {
  // The named and id entry counts sit at +12 and +14, and the 8-byte entries start at +16, named
  // ones first. Both groups are scanned, and isName keeps a search by id from matching a named
  // entry or the reverse.
  const size_t named = Read(image, directory + 12, 2);
  const size_t ids = Read(image, directory + 14, 2);
  for (size_t i = 0; i < named + ids; ++i) {
    const size_t entry = directory + 16 + i * 8;
    const uint32_t key = Read(image, entry, 4);
    const bool isName = (key & kSubdirectoryBit) != 0;
    const bool matches =
        id ? (!isName && key == *id)
           : (isName && NameMatches(image, sectionStart + (key & ~kSubdirectoryBit), name));
    if (matches) {
      return Read(image, entry + 4, 4);
    }
  }
  return std::nullopt;
}

// Turns an entry's OffsetToData into the file offset of its subdirectory. A missing entry, or one
// whose high bit is clear and so points at a data entry, throws with what was sought.
size_t Subdirectory(size_t sectionStart, std::optional<uint32_t> entry, const std::string& what) {
  if (!entry || (*entry & kSubdirectoryBit) == 0) {
    throw std::runtime_error("the resource directory has no " + what);
  }
  return sectionStart + (*entry & ~kSubdirectoryBit);
}

}  // namespace

TPeLayout ReadPeLayout(std::span<const uint8_t> image) {
  const THeaders headers = ReadHeaders(image);
  TPeLayout layout;
  // ImageBase is the 64-bit field at +24 of the PE32+ optional header, and CheckSum is at +64.
  // That offset is kept so that FillResourceSlot can rewrite the checksum.
  layout.imageBase = Read64(image, headers.optionalHeader + 24);
  layout.checkSumOffset = headers.optionalHeader + 64;
  layout.checkSum = Read(image, layout.checkSumOffset, 4);
  return layout;
}

TResourceSlot FindResourceSlot(std::span<const uint8_t> image, const std::string& name) {
  const THeaders headers = ReadHeaders(image);
  if (headers.resourceRva == 0) {
    throw std::runtime_error("the PE file has no resources");
  }
  // Only the root's 16-byte header is checked against the sections. All later directory and name
  // offsets are added to root, because resource offsets are relative to the directory's start.
  const size_t root = FileOffsetOf(headers, headers.resourceRva, 16);
  const size_t types =
      Subdirectory(root, FindEntry(image, root, root, kRawDataType, ""), "raw-data resources");
  const size_t names =
      Subdirectory(root, FindEntry(image, root, types, std::nullopt, name), "resource " + name);
  // The language level needs at least one entry. Only the first is used: its OffsetToData is at
  // +16 + 4.
  if (Read(image, names + 12, 2) + Read(image, names + 14, 2) == 0) {
    throw std::runtime_error("resource " + name + " has no language entry");
  }
  const uint32_t dataEntry = Read(image, names + 16 + 4, 4);
  if ((dataEntry & kSubdirectoryBit) != 0) {
    throw std::runtime_error("resource " + name + " is malformed");
  }
  TResourceSlot slot;
  // A data entry holds the data's RVA at +0 and its Size at +4. Size gives the capacity now and is
  // the field that FillResourceSlot later rewrites.
  slot.sizeFieldOffset = root + dataEntry + 4;
  const uint32_t dataRva = Read(image, root + dataEntry, 4);
  slot.capacity = Read(image, slot.sizeFieldOffset, 4);
  slot.fileOffset = FileOffsetOf(headers, dataRva, slot.capacity);
  return slot;
}

void FillResourceSlot(std::vector<uint8_t>& image, const TResourceSlot& slot,
                      std::span<const uint8_t> container) {
  // Example: a 100-byte container in a 4096-byte slot copies 100 bytes, zeroes the other 3996 and
  // sets Size to 100.
  if (container.size() > slot.capacity) {
    throw std::runtime_error("the debug data (" + std::to_string(container.size()) +
                             " bytes) does not fit the reserved resource (" +
                             std::to_string(slot.capacity) + " bytes); raise the reservation");
  }
  // Read before anything is written, so the choice to recompute rests on the checksum stored in
  // the image. A stored zero is left as zero.
  const TPeLayout layout = ReadPeLayout(image);
  std::copy(container.begin(), container.end(),
            image.begin() + static_cast<ptrdiff_t>(slot.fileOffset));
  std::fill_n(image.begin() + static_cast<ptrdiff_t>(slot.fileOffset + container.size()),
              slot.capacity - container.size(), uint8_t{0});
  const uint32_t size = static_cast<uint32_t>(container.size());
  for (size_t i = 0; i < 4; ++i) {
    image[slot.sizeFieldOffset + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  if (layout.checkSum != 0) {
    const uint32_t sum = PeCheckSum(image, layout.checkSumOffset);
    for (size_t i = 0; i < 4; ++i) {
      image[layout.checkSumOffset + i] = static_cast<uint8_t>(sum >> (8 * i));
    }
  }
}

// Adds little-endian 16-bit words, padding an odd final byte with zero, and folds the carry back
// into the low 16 bits after each add. Words starting inside the 4-byte field count as zero.
// Example: bytes 01 00 02 00 with the field elsewhere sum to 3, and adding the length 4 gives 7.
uint32_t PeCheckSum(std::span<const uint8_t> image, size_t checkSumOffset) {
  uint64_t sum = 0;
  for (size_t i = 0; i < image.size(); i += 2) {
    uint32_t word = image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
    if (i >= checkSumOffset && i < checkSumOffset + 4) {
      word = 0;
    }
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace tessalo::writer

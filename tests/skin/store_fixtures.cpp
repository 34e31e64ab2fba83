/*
 * Builds byte-exact inputs for the skin reader tests: LZHUF bit streams, unpacked store archives
 * described by a layout, bitmap files and plain byte vectors. TLzhStreamWriter collects bits in
 * bits_ and updates tree_ after each symbol, so its adaptive code tracks the decoder's. Finish
 * must come last: it puts the 32-bit unpacked length first and then the bits. ArchiveBytes writes,
 * in order, the version, the names length, eight reserved bytes, the extension block, the names
 * text, one size per entry and the entry data. LayoutOf produces a layout that ArchiveBytes turns
 * into a well-formed store.
 */
#include "store_fixtures.h"

#include "skin/store/byte_order.h"
#include "skin/store/store_format.h"

namespace tessalo::skin::fixtures {

using namespace lzh;

void TLzhStreamWriter::Literal(uint8_t byte) {
  PutSymbol(byte);
}

void TLzhStreamWriter::Match(int length, int position) {
  // Match lengths are coded as symbols after the 256 byte values, so a match of length kMinMatch
  // becomes symbol 256 and one byte longer becomes 257.
  PutSymbol(256 - kMinMatch + length);
  // Search the decoder's 8-bit look-up table for an entry of this upper value: its top
  // bits are the code.
  int upper = position >> 6;
  // Entries with the same code share their top codeLength bits, so the first entry found whose
  // upper value equals position >> 6 gives the code in its top bits.
  for (int entry = 0; entry < 256; ++entry) {
    if (kPositionTables.upper[entry] == upper) {
      int codeLength = kPositionTables.codeLength[entry];
      PutBits(static_cast<uint32_t>(entry >> (8 - codeLength)), codeLength);
      break;
    }
  }
  // The low 6 bits of the position follow uncoded, so position 200 is written as upper value 3 and
  // then 8 in 6 bits.
  PutBits(static_cast<uint32_t>(position & 63), 6);
}

void TLzhStreamWriter::PutSymbol(int symbol) {
  std::vector<bool> path;
  // Each step from the leaf up to the root records the branch taken (the node's low bit). The path
  // is reversed below because the decoder reads branches from the root down.
  for (int node = tree_.LeafNode(symbol); node != kRoot; node = tree_.Parent(node)) {
    path.push_back((node & 1) != 0);
  }
  bits_.insert(bits_.end(), path.rbegin(), path.rend());
  // Updating only after the code is emitted matches the decoder, which updates its tree once it
  // has decoded the same symbol.
  tree_.Update(symbol);
}

void TLzhStreamWriter::PutBits(uint32_t value, int count) {
  // Bits go out most significant first, e.g. value 5 with count 3 gives 1, 0, 1.
  for (int bit = count - 1; bit >= 0; --bit) {
    bits_.push_back(((value >> bit) & 1) != 0);
  }
}

std::vector<uint8_t> TLzhStreamWriter::Finish(uint32_t unpackedLength) const {
  std::vector<uint8_t> stream;
  AppendUInt32Le(stream, unpackedLength);
  // Eight bits make one byte, the first bit in 0x80; a last partial byte is padded with zero bits,
  // so 11 bits give 2 bytes after the length.
  for (size_t index = 0; index < bits_.size(); index += 8) {
    uint8_t byte = 0;
    for (size_t bit = 0; bit < 8; ++bit) {
      bool set = index + bit < bits_.size() && bits_[index + bit];
      byte = static_cast<uint8_t>(byte | (set ? 0x80 >> bit : 0));
    }
    stream.push_back(byte);
  }
  return stream;
}

std::vector<uint8_t> PackLiterals(std::span<const uint8_t> data) {
  TLzhStreamWriter writer;
  for (uint8_t byte : data) {
    writer.Literal(byte);
  }
  return writer.Finish(static_cast<uint32_t>(data.size()));
}

std::vector<uint8_t> ArchiveBytes(const TArchiveLayout& layout) {
  std::vector<uint8_t> bytes;
  AppendUInt32Le(bytes, layout.version);
  // A set namesLength goes into the header in place of the true size, so a test can write a header
  // that disagrees with the names text.
  AppendUInt32Le(bytes, static_cast<uint32_t>(layout.namesLength.value_or(
                            static_cast<int32_t>(layout.names.size()))));
  for (uint8_t junk : {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04}) {
    bytes.push_back(junk);
  }
  // Without an explicit size the version's extension size is used, and 0 when StoreExtensionSize
  // gives none for the version.
  size_t extensionSize =
      layout.extensionSize.value_or(StoreExtensionSize(layout.version).value_or(0));
  bytes.insert(bytes.end(), extensionSize, 0xEE);
  bytes.insert(bytes.end(), layout.names.begin(), layout.names.end());
  for (uint32_t size : layout.sizes) {
    AppendUInt32Le(bytes, size);
  }
  bytes.insert(bytes.end(), layout.data.begin(), layout.data.end());
  return bytes;
}

// For entries {"a", "x"} and {"bb", "yz"} the layout holds names "a\r\nbb\r\n", sizes {1, 2} and
// data "xyz".
TArchiveLayout LayoutOf(const std::vector<std::pair<std::string, std::string>>& entries,
                        uint32_t version) {
  TArchiveLayout layout;
  layout.version = version;
  for (const auto& [name, content] : entries) {
    layout.names += name + "\r\n";
    layout.sizes.push_back(static_cast<uint32_t>(content.size()));
    layout.data.insert(layout.data.end(), content.begin(), content.end());
  }
  return layout;
}

std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bitCount) {
  // Each palette colour takes 4 bytes and there are 2^bitCount colours, so 8 bits give 1024 bytes;
  // deeper pixels have no palette.
  uint32_t paletteSize = bitCount <= 8 ? (4u << bitCount) : 0;
  // Rows are padded to a multiple of 4 bytes: width 7 at 8 bits gives (56 + 31) / 32 * 4 = 8
  // bytes, width 24 at 24 bits gives 72.
  uint32_t rowBytes = (static_cast<uint32_t>(width) * bitCount + 31) / 32 * 4;
  // A negative height is stored as given in the header, but the number of rows is always its
  // absolute value.
  uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
  // 14 bytes of file header and 40 of info header come before the palette.
  uint32_t pixelOffset = 14 + 40 + paletteSize;
  uint32_t fileSize = pixelOffset + rowBytes * rows;
  std::vector<uint8_t> file;
  file.push_back('B');
  file.push_back('M');
  AppendUInt32Le(file, fileSize);
  AppendUInt32Le(file, 0);
  AppendUInt32Le(file, pixelOffset);
  AppendUInt32Le(file, 40);
  AppendUInt32Le(file, static_cast<uint32_t>(width));
  AppendUInt32Le(file, static_cast<uint32_t>(height));
  // Planes and bit count are two adjacent 16-bit fields, packed into one little-endian 32-bit
  // write with the planes in the low half.
  AppendUInt32Le(file, 1u | static_cast<uint32_t>(bitCount) << 16);  // planes, bit count
  AppendUInt32Le(file, 0);                                           // uncompressed
  AppendUInt32Le(file, rowBytes * rows);
  AppendUInt32Le(file, 2835);  // 72 dots per inch
  AppendUInt32Le(file, 2835);
  AppendUInt32Le(file, 0);
  AppendUInt32Le(file, 0);
  for (uint32_t index = 0; index < paletteSize / 4; ++index) {
    // Greys are spread evenly from 0 to 255; at 1 bit the two entries are 0 and 255.
    uint8_t grey = static_cast<uint8_t>(index * 255 / ((1u << bitCount) - 1));
    file.insert(file.end(), {grey, grey, grey, 0});
  }
  for (uint32_t index = 0; index < rowBytes * rows; ++index) {
    // Pixel bytes are index * 7 truncated to a byte, a fixed non-uniform pattern.
    file.push_back(static_cast<uint8_t>(index * 7));
  }
  return file;
}

std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace tessalo::skin::fixtures

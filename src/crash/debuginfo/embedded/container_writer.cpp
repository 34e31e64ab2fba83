/*
 * Produces the byte layout that the embedded-data loader reads. TDebugNameWriter encodes names,
 * TUnitRecordWriter builds each unit's line program and closes it with Finish, and DebugBlockOf
 * joins the unit records. WriteContainer wraps that block with the header and options; in the
 * newest layouts it also adds the symbol table and the password check. Integers are written
 * little-endian. The header stores the version as given, while the layout follows its normalized
 * form.
 */
#include "crash/debuginfo/embedded/container_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "crash/debuginfo/embedded/line_program.h"
#include "crash/debuginfo/embedded/zlib_stream.h"

namespace tessalo {
namespace {

void AppendUInt16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendUInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void AppendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// A 4-byte length followed by the bytes, the form ReadCountedBlock reads back.
void AppendCounted(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  AppendUInt32(out, static_cast<uint32_t>(bytes.size()));
  AppendBytes(out, bytes);
}

uint16_t LayoutVersionOf(uint16_t stored) {
  std::optional<uint16_t> version = NormalizedEmbeddedVersion(stored);
  // Tests write versions the reader refuses; they are laid out like the newest one.
  return version.value_or(kEmbeddedVersion);
}

}  // namespace

TDebugNameWriter::TDebugNameWriter(uint16_t version, std::string_view password)
    : version_(version), key_(CipherKeyFromPassword(password)) {}

std::vector<uint8_t> TDebugNameWriter::EncodeParts(const std::vector<std::string>& parts) const {
  const bool continuation = version_ >= kContinuationVersion;
  // Without continuation marks a name has room for only one part, so several parts below version
  // 502 are refused. An empty list is refused in every version.
  if (parts.empty() || (parts.size() > 1 && !continuation)) {
    throw std::invalid_argument("name parts need continuation marks");
  }
  std::vector<uint8_t> out;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // With continuation, the high bit of the length byte is the mark, leaving 7 bits for the
    // length.
    const size_t limit = continuation ? 127 : 255;
    if (part.size() > limit) {
      throw std::invalid_argument("name part too long: " + part);
    }
    const bool more = i + 1 < parts.size();
    // Every part but the last carries the mark 128, which tells the reader to read another part.
    out.push_back(static_cast<uint8_t>(part.size() | (more ? 128 : 0)));
    std::vector<uint8_t> bytes(part.begin(), part.end());
    // Each part is XORed or enciphered on its own, as the reader undoes each part separately.
    if (version_ < kSeparateBlocksVersion) {
      for (uint8_t& b : bytes) {
        b ^= kOldNameKey;
      }
    } else {
      EncipherBuffer(key_, bytes.data(), bytes.data(), bytes.size());
    }
    AppendBytes(out, bytes);
  }
  return out;
}

// The unit name is encoded once, up front. Position and line start at the unit's start and first
// line, so the first MoveTo steps are relative to them.
TUnitRecordWriter::TUnitRecordWriter(const TDebugNameWriter& names, const std::string& unitName,
                                     int32_t firstLine, uint32_t start)
    : names_(names),
      nameBytes_(names.Encode(unitName)),
      firstLine_(firstLine),
      start_(start),
      offset_(start),
      line_(firstLine) {}

void TUnitRecordWriter::AddEntry(int32_t lineStep, uint32_t addressStep,
                                 const std::vector<std::string>* routineParts) {
  // The entry and its name are appended before the position moves, so the steps describe the move
  // away from the old position.
  AppendBytes(program_, EncodeLineEntry({lineStep, addressStep, routineParts != nullptr}));
  if (routineParts != nullptr) {
    AppendBytes(program_, names_.EncodeParts(*routineParts));
  }
  line_ += lineStep;
  offset_ += addressStep;
}

void TUnitRecordWriter::AddRawBytes(const std::vector<uint8_t>& bytes) {
  // Raw bytes do not change the tracked offset or line.
  AppendBytes(program_, bytes);
}

void TUnitRecordWriter::MoveTo(uint32_t offset, int32_t line,
                               const std::vector<std::string>* routineParts) {
  // The address step is unsigned, so a backward move cannot be written.
  if (offset < offset_) {
    throw std::invalid_argument("line program positions must not go back");
  }
  // A long move goes in pieces that keep the current line.
  while (offset - offset_ > kMaxAddressStep) {
    // Each piece is an entry of kMaxAddressStep with line step 0.
    AddEntry(0, kMaxAddressStep);
  }
  // A long line change: the rest after the move, in steps over no code. The routine
  // opens with the last step, where its line is reached.
  auto piece = [](int64_t step) {
    return static_cast<int32_t>(std::clamp<int64_t>(step, -32768, 32767));
  };
  int64_t lineStep = static_cast<int64_t>(line) - line_;
  int32_t step = piece(lineStep);
  // Even with no change in offset or line, one entry is written.
  AddEntry(step, offset - offset_, step == lineStep ? routineParts : nullptr);
  lineStep -= step;
  while (lineStep != 0) {
    step = piece(lineStep);
    lineStep -= step;
    AddEntry(step, 0, lineStep == 0 ? routineParts : nullptr);
  }
}

std::vector<uint8_t> TUnitRecordWriter::Finish(uint32_t size) const {
  // Record order: encoded unit name, first line, start, code size, then the counted line program.
  std::vector<uint8_t> out = nameBytes_;
  AppendUInt32(out, static_cast<uint32_t>(firstLine_));
  AppendUInt32(out, start_);
  AppendUInt32(out, size);
  AppendCounted(out, program_);
  return out;
}

std::vector<uint8_t> DebugBlockOf(uint16_t version, const std::vector<std::vector<uint8_t>>& units,
                                  const std::vector<uint8_t>& leadingBlock) {
  std::vector<uint8_t> out;
  // The leading block is written only from kLeadingBlockVersion up to just below
  // kSeparateBlocksVersion.
  if (version >= kLeadingBlockVersion && version < kSeparateBlocksVersion) {
    AppendCounted(out, leadingBlock);
  }
  // The unit count precedes the records, which follow back to back with no lengths of their own.
  AppendUInt32(out, static_cast<uint32_t>(units.size()));
  for (const std::vector<uint8_t>& unit : units) {
    AppendBytes(out, unit);
  }
  return out;
}

std::vector<uint8_t> WriteContainer(const TContainerContent& content) {
  // version picks the layout, but the header still stores storedVersion unchanged, so versions the
  // reader refuses are written as they are.
  const uint16_t version = LayoutVersionOf(content.storedVersion);
  std::vector<uint8_t> out;
  AppendUInt32(out, content.magic);
  AppendUInt16(out, content.storedVersion);
  uint64_t dateBits = 0;
  // The double's bit pattern is copied out and written low byte first, matching
  // TByteCursor::ReadDouble.
  std::memcpy(&dateBits, &content.buildDate, sizeof dateBits);
  for (int shift = 0; shift < 64; shift += 8) {
    out.push_back(static_cast<uint8_t>(dateBits >> shift));
  }
  if (version >= kFlagBytesVersion) {
    out.push_back(content.flags[0]);
    out.push_back(content.flags[1]);
  }

  // The debug stream is the debug block behind its 4-byte length, which ReadDebugBlock reads back.
  std::vector<uint8_t> debugStream;
  AppendCounted(debugStream, content.debugBlock);
  if (version >= kSeparateBlocksVersion) {
    std::vector<uint8_t> symbols;
    for (const TSymbolEntry& symbol : content.symbols) {
      // Each symbol takes 9 bytes (id, code offset and size), the entry size that
      // EmbeddedSymbolAddress steps by.
      symbols.push_back(symbol.id);
      AppendUInt32(symbols, symbol.codeOffset);
      AppendUInt32(symbols, symbol.size);
    }
    AppendCounted(out, symbols);
    AppendCounted(out, DeflateZlibStream(content.optionsBlock));
    // The password check is the magic number enciphered with the password's key; PasswordMatches
    // deciphers it and compares.
    std::vector<uint8_t> check;
    AppendUInt32(check, kEmbeddedMagic);
    EncipherBuffer(CipherKeyFromPassword(content.password), check.data(), check.data(),
                   check.size());
    AppendBytes(out, check);
    // The compressed debug stream has no length and runs to the end of the container.
    AppendBytes(out, DeflateZlibStream(debugStream));
    return out;
  }
  // Older layouts put the options straight before the debug stream with no length; the reader
  // finds their end by parsing them.
  std::vector<uint8_t> dataPart;
  dataPart.reserve(content.optionsBlock.size() + debugStream.size());
  AppendBytes(dataPart, content.optionsBlock);
  AppendBytes(dataPart, debugStream);
  // From kSingleStreamVersion both parts go into one zlib stream; before that they are stored
  // uncompressed.
  if (version >= kSingleStreamVersion) {
    AppendBytes(out, DeflateZlibStream(dataPart));
  } else {
    AppendBytes(out, dataPart);
  }
  return out;
}

}  // namespace tessalo

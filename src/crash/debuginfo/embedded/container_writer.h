#pragma once
// Writing the container: the build-time writer stores the program's own debug data
// with it, and the tests make containers of every layout with it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/delivery/codecs/block_cipher.h"

namespace tessalo {

// Encodes names as TDebugNameReader reads them: XORed before version 500, enciphered
// with the password's key from then on.
class TDebugNameWriter {
 public:
  TDebugNameWriter(uint16_t version, std::string_view password);

  // One name made of parts joined by "." on reading; several parts need version 502.
  // A part may hold 127 bytes (255 before version 502 with a single part).
  std::vector<uint8_t> EncodeParts(const std::vector<std::string>& parts) const;
  std::vector<uint8_t> Encode(const std::string& name) const { return EncodeParts({name}); }

  uint16_t Version() const { return version_; }

 private:
  uint16_t version_;
  CipherKey key_;
};

// The unit record of one unit: header and line program. Positions are absolute code
// offsets and lines; MoveTo splits a move into as many entries as its steps need.
class TUnitRecordWriter {
 public:
  TUnitRecordWriter(const TDebugNameWriter& names, const std::string& unitName, int32_t firstLine,
                    uint32_t start);

  // The code from the current position up to offset keeps the current line; from offset
  // on the line is line. routineParts, when given, name the routine that begins at offset
  // (see TDebugNameWriter::EncodeParts).
  void MoveTo(uint32_t offset, int32_t line,
              const std::vector<std::string>* routineParts = nullptr);

  // One raw entry, for tests that need a particular form.
  void AddEntry(int32_t lineStep, uint32_t addressStep,
                const std::vector<std::string>* routineParts = nullptr);
  // Bytes appended to the program as they are, for tests of damaged programs.
  void AddRawBytes(const std::vector<uint8_t>& bytes);

  uint32_t CurrentOffset() const { return offset_; }

  // The whole record; the unit's code ends at start + size.
  std::vector<uint8_t> Finish(uint32_t size) const;

 private:
  const TDebugNameWriter& names_;
  std::vector<uint8_t> nameBytes_;
  int32_t firstLine_;
  uint32_t start_;
  uint32_t offset_;
  int32_t line_;
  std::vector<uint8_t> program_;
};

// U and the unit records; for versions 405..499 the skipped leading block comes first.
std::vector<uint8_t> DebugBlockOf(uint16_t version, const std::vector<std::vector<uint8_t>>& units,
                                  const std::vector<uint8_t>& leadingBlock = {});

struct TSymbolEntry {
  uint8_t id = 0;
  uint32_t codeOffset = 0;
  uint32_t size = 0;
};

struct TContainerContent {
  uint32_t magic = kEmbeddedMagic;
  uint16_t storedVersion = kEmbeddedVersion;  // as stored, e.g. 601
  double buildDate = 0;
  std::array<uint8_t, 2> flags{};
  std::vector<TSymbolEntry> symbols;
  std::vector<uint8_t> optionsBlock;  // the options stream, not yet compressed
  std::string password;               // enciphers the password check
  std::vector<uint8_t> debugBlock;    // from DebugBlockOf
};

// The container in the layout of its stored version.
std::vector<uint8_t> WriteContainer(const TContainerContent& content);

}  // namespace tessalo

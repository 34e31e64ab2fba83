#pragma once
// One entry of a unit's line program: how far the line and the code offset move, and
// whether a routine (whose name follows the entry) begins at the new position.

#include <cstdint>
#include <optional>
#include <vector>

#include "crash/debuginfo/embedded/byte_cursor.h"

namespace tessalo {

struct TLineEntry {
  int32_t lineStep = 0;
  uint32_t addressStep = 0;
  bool opensRoutine = false;

  bool operator==(const TLineEntry&) const = default;
};

// Nothing when the entry is cut short.
std::optional<TLineEntry> ReadLineEntry(TByteCursor& cursor, uint16_t version);

// The shortest encoding of one entry for data of kEscapeVersion and above. The steps
// must be encodable: a line step in -32768..32767 and an address step up to 65535.
std::vector<uint8_t> EncodeLineEntry(const TLineEntry& entry);

// The largest address step that one entry can carry.
inline constexpr uint32_t kMaxAddressStep = 65535;

}  // namespace tessalo

#pragma once
// The name encoding of the debug block: a length byte (with a continuation mark from
// version 502 on), the bytes XORed with kOldNameKey before version 500 and enciphered
// with the module's password from then on. Names that cannot be deciphered are shown
// as "?" and the Base64 text of their bytes ("?p" for unit names).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crash/debuginfo/embedded/byte_cursor.h"
#include "crash/delivery/codecs/block_cipher.h"

namespace tessalo {

inline constexpr size_t kMaxDebugNameLength = 255;

enum class TNameKind { Routine, Unit };

class TDebugNameReader {
 public:
  // The key is built once here, from the module's password.
  TDebugNameReader(uint16_t version, std::string_view password, bool passwordValid);

  // One name with its continuations, at most kMaxDebugNameLength characters; nothing
  // when the bytes run out.
  std::optional<std::string> ReadDebugName(TByteCursor& cursor, TNameKind kind) const;

  bool NamesReadable() const { return readable_; }

 private:
  std::optional<std::string> ReadPart(TByteCursor& cursor, TNameKind kind, bool& continued) const;

  uint16_t version_;
  bool readable_;
  CipherKey key_;
};

// A routine name as stored: "Class.Routine", ".Routine" (the class of the last routine
// that had one) or "Routine".
struct TRoutineName {
  std::string ownerType;
  std::string routine;
};

// Splits a stored routine name; lastClass is the class of the last routine that had one
// and is updated. A leading "@" of the routine becomes "_".
TRoutineName SplitRoutineName(std::string_view stored, std::string& lastClass);

}  // namespace tessalo

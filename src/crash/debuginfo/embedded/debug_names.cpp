/*
 * Decodes names in the debug block and splits stored routine names. ReadPart takes a length byte
 * and its bytes, then undoes the XOR or the cipher according to the version. ReadDebugName keeps
 * calling ReadPart while the continuation mark is set. The constructor builds the key once, and
 * every read shares it. SplitRoutineName relies on the caller to keep lastClass across consecutive
 * routines.
 */
#include "crash/debuginfo/embedded/debug_names.h"

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/delivery/codecs/base64.h"

namespace tessalo {

TDebugNameReader::TDebugNameReader(uint16_t version, std::string_view password, bool passwordValid)
    : version_(version),
      readable_(version < kSeparateBlocksVersion || passwordValid),
      key_(version >= kSeparateBlocksVersion ? CipherKeyFromPassword(password) : CipherKey{}) {}

std::optional<std::string> TDebugNameReader::ReadPart(TByteCursor& cursor, TNameKind kind,
                                                      bool& continued) const {
  std::optional<uint8_t> length = cursor.ReadUInt8();
  if (!length) {
    return std::nullopt;
  }
  size_t count = *length;
  continued = false;
  // From version 502 the high bit marks a continuation and the length is the low 7 bits: 133 means
  // 5 bytes and another part.
  if (version_ >= kContinuationVersion && count >= 128) {
    continued = true;
    count -= 128;
  }
  std::optional<std::span<const uint8_t>> raw = cursor.ReadSpan(count);
  if (!raw) {
    return std::nullopt;
  }
  std::string name(raw->begin(), raw->end());
  if (version_ < kSeparateBlocksVersion) {
    for (char& c : name) {
      c = static_cast<char>(c ^ kOldNameKey);
    }
  } else if (readable_) {
    DecipherBuffer(key_, name.data(), name.data(), name.size());
  } else {
    // Names that cannot be deciphered keep their raw bytes as Base64, so distinct names still show
    // distinct texts.
    name = (kind == TNameKind::Unit ? "?p" : "?") + Base64Buffer(raw->data(), raw->size());
  }
  return name;
}

std::optional<std::string> TDebugNameReader::ReadDebugName(TByteCursor& cursor,
                                                           TNameKind kind) const {
  bool continued = false;
  std::optional<std::string> name = ReadPart(cursor, kind, continued);
  if (!name) {
    return std::nullopt;
  }
  // Each continuation costs at least one byte, so the loop ends with the data.
  while (continued) {
    // Continuation parts are always read as routine parts, so only a unit name's first part can
    // get the "?p" mark.
    std::optional<std::string> next = ReadPart(cursor, TNameKind::Routine, continued);
    if (!next) {
      return std::nullopt;
    }
    // Past the limit, parts are still read to keep the cursor in step, but they are no longer
    // joined. A 250-character name plus a 20-character part becomes 271 characters and is cut to
    // 255 below.
    if (name->size() < kMaxDebugNameLength) {
      *name += '.';
      *name += *next;
    }
  }
  if (name->size() > kMaxDebugNameLength) {
    name->resize(kMaxDebugNameLength);
  }
  return name;
}

TRoutineName SplitRoutineName(std::string_view stored, std::string& lastClass) {
  TRoutineName result;
  // Example: "TMain.Click" sets lastClass to TMain, and a later ".Paint" then gives owner TMain
  // and routine Paint. "Start" gives no owner and leaves lastClass alone.
  if (!stored.empty() && stored.front() == '.') {
    result.ownerType = lastClass;
    result.routine = stored.substr(1);
  } else if (size_t dot = stored.find('.'); dot != std::string_view::npos) {
    result.ownerType = stored.substr(0, dot);
    result.routine = stored.substr(dot + 1);
    lastClass = result.ownerType;
  } else {
    result.routine = stored;
  }
  if (!result.routine.empty() && result.routine.front() == '@') {
    result.routine.front() = '_';
  }
  return result;
}

}  // namespace tessalo

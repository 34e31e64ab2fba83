/*
 * Defines the symbol type codes and one struct per kept kind, each derived from TDbgSymbolInfo.
 * Each concrete struct's constructor fixes its own code, so symbolType tells which subclass a base
 * pointer refers to; the scanner casts on that basis. Name fields are indexes into the parser's
 * name table, where 0 gives an empty name.
 */
#pragma once
// The symbol records of TD32 debug information. Only the routine symbols take part in
// the location lookup; the others are kept as read.

#include <cstdint>
#include <memory>
#include <span>

namespace tessalo {

namespace td32_symbol {
// These codes are compared with the 16-bit type at byte 2 of each record. A code not listed here
// is never kept.
inline constexpr uint16_t kConstant = 0x0003;
inline constexpr uint16_t kUdt = 0x0004;
inline constexpr uint16_t kObjName = 0x0009;
inline constexpr uint16_t kLData = 0x0201;
inline constexpr uint16_t kGData = 0x0202;
inline constexpr uint16_t kPublic = 0x0203;
inline constexpr uint16_t kLocalProc = 0x0204;
inline constexpr uint16_t kGlobalProc = 0x0205;
inline constexpr uint16_t kWith = 0x0208;
inline constexpr uint16_t kLabel = 0x0209;
inline constexpr uint16_t kVftPath = 0x020B;
}  // namespace td32_symbol

struct TDbgSymbolInfo {
  explicit TDbgSymbolInfo(uint16_t type) : symbolType(type) {}
  virtual ~TDbgSymbolInfo() = default;
  // symbolType is set only through the constructor, and each concrete struct passes its own code.
  uint16_t symbolType;
};

// offset and size give a half-open range: a routine at 0x1000 of size 0x40 holds 0x1000 to 0x103F.
struct TDbgProcSymbolInfo : TDbgSymbolInfo {
  using TDbgSymbolInfo::TDbgSymbolInfo;
  uint32_t size = 0;
  uint32_t offset = 0;
  uint32_t nameIndex = 0;
};
struct TDbgLocalProcSymbolInfo : TDbgProcSymbolInfo {
  TDbgLocalProcSymbolInfo() : TDbgProcSymbolInfo(td32_symbol::kLocalProc) {}
};
struct TDbgGlobalProcSymbolInfo : TDbgProcSymbolInfo {
  TDbgGlobalProcSymbolInfo() : TDbgProcSymbolInfo(td32_symbol::kGlobalProc) {}
};

struct TDbgObjNameSymbolInfo : TDbgSymbolInfo {
  TDbgObjNameSymbolInfo() : TDbgSymbolInfo(td32_symbol::kObjName) {}
  uint32_t signature = 0;
  uint32_t nameIndex = 0;
};

// Shared by three kinds with one record layout; only symbolType tells them apart.
struct TDbgDataSymbolInfo : TDbgSymbolInfo {
  using TDbgSymbolInfo::TDbgSymbolInfo;
  uint32_t offset = 0;
  uint32_t typeIndex = 0;
  uint32_t nameIndex = 0;
};
struct TDbgLDataSymbolInfo : TDbgDataSymbolInfo {
  TDbgLDataSymbolInfo() : TDbgDataSymbolInfo(td32_symbol::kLData) {}
};
struct TDbgGDataSymbolInfo : TDbgDataSymbolInfo {
  TDbgGDataSymbolInfo() : TDbgDataSymbolInfo(td32_symbol::kGData) {}
};
struct TDbgPublicSymbolInfo : TDbgDataSymbolInfo {
  TDbgPublicSymbolInfo() : TDbgDataSymbolInfo(td32_symbol::kPublic) {}
};

struct TDbgWithSymbolInfo : TDbgSymbolInfo {
  TDbgWithSymbolInfo() : TDbgSymbolInfo(td32_symbol::kWith) {}
  uint32_t size = 0;
  uint32_t offset = 0;
  uint32_t nameIndex = 0;
};

struct TDbgLabelSymbolInfo : TDbgSymbolInfo {
  TDbgLabelSymbolInfo() : TDbgSymbolInfo(td32_symbol::kLabel) {}
  uint32_t offset = 0;
  uint32_t nameIndex = 0;
};

struct TDbgConstantSymbolInfo : TDbgSymbolInfo {
  TDbgConstantSymbolInfo() : TDbgSymbolInfo(td32_symbol::kConstant) {}
  uint32_t typeIndex = 0;
  uint32_t nameIndex = 0;
  uint32_t value = 0;
};

struct TDbgUdtSymbolInfo : TDbgSymbolInfo {
  TDbgUdtSymbolInfo() : TDbgSymbolInfo(td32_symbol::kUdt) {}
  uint32_t typeIndex = 0;
  // 16 bits, matching the 2-byte field read just before the name index.
  uint16_t properties = 0;
  uint32_t nameIndex = 0;
};

struct TDbgVftPathSymbolInfo : TDbgSymbolInfo {
  TDbgVftPathSymbolInfo() : TDbgSymbolInfo(td32_symbol::kVftPath) {}
  uint32_t offset = 0;
  uint32_t rootIndex = 0;
  uint32_t pathIndex = 0;
};

// One record, counted from its length field. None for a type that is not kept or a
// record too short for its fields.
std::unique_ptr<TDbgSymbolInfo> ReadTD32Symbol(std::span<const uint8_t> record);

}  // namespace tessalo

/*
 * Reads one TD32 symbol record into the matching TDbgSymbolInfo subclass, choosing the reader by
 * the 16-bit type code at byte 2. Each reader takes fields at fixed offsets, counted from the
 * record's length field, through bounds-checked helpers. A reader returns null when any field lies
 * past the record's end, so a short record is dropped rather than half filled. Procedure and data
 * kinds that share a layout use templated readers.
 */
#include "crash/debuginfo/external/td32_symbols.h"

#include "crash/debuginfo/pe/le_bytes.h"

namespace tessalo {
namespace {

using dbg::U16At;
using dbg::U32At;

template <typename Proc>
std::unique_ptr<TDbgSymbolInfo> ReadProc(std::span<const uint8_t> record) {
  // Proc records hold the code size at 16, the code offset at 28 and the name index at 40. The
  // scanner treats offset and size as a half-open code range.
  auto size = U32At(record, 16);
  auto offset = U32At(record, 28);
  auto name = U32At(record, 40);
  if (!size || !offset || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<Proc>();
  symbol->size = *size;
  symbol->offset = *offset;
  symbol->nameIndex = *name;
  return symbol;
}

// Local data, global data and public symbols all use this layout: the offset at 4, the type index
// at 12 and the name index at 16.
template <typename Data>
std::unique_ptr<TDbgSymbolInfo> ReadData(std::span<const uint8_t> record) {
  auto offset = U32At(record, 4);
  auto type = U32At(record, 12);
  auto name = U32At(record, 16);
  if (!offset || !type || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<Data>();
  symbol->offset = *offset;
  symbol->typeIndex = *type;
  symbol->nameIndex = *name;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadConstant(std::span<const uint8_t> record) {
  auto type = U32At(record, 4);
  auto name = U32At(record, 8);
  auto value = U32At(record, 16);
  if (!type || !name || !value) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgConstantSymbolInfo>();
  symbol->typeIndex = *type;
  symbol->nameIndex = *name;
  symbol->value = *value;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadUdt(std::span<const uint8_t> record) {
  auto type = U32At(record, 4);
  // The properties field is 16 bits at 8, so the name index follows at 10 rather than 12.
  auto properties = U16At(record, 8);
  auto name = U32At(record, 10);
  if (!type || !properties || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgUdtSymbolInfo>();
  symbol->typeIndex = *type;
  symbol->properties = *properties;
  symbol->nameIndex = *name;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadObjName(std::span<const uint8_t> record) {
  auto signature = U32At(record, 4);
  auto name = U32At(record, 8);
  if (!signature || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgObjNameSymbolInfo>();
  symbol->signature = *signature;
  symbol->nameIndex = *name;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadWith(std::span<const uint8_t> record) {
  // Only size, offset and name index are kept from this record, at 12, 16 and 24.
  auto size = U32At(record, 12);
  auto offset = U32At(record, 16);
  auto name = U32At(record, 24);
  if (!size || !offset || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgWithSymbolInfo>();
  symbol->size = *size;
  symbol->offset = *offset;
  symbol->nameIndex = *name;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadLabel(std::span<const uint8_t> record) {
  auto offset = U32At(record, 4);
  auto name = U32At(record, 12);
  if (!offset || !name) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgLabelSymbolInfo>();
  symbol->offset = *offset;
  symbol->nameIndex = *name;
  return symbol;
}

std::unique_ptr<TDbgSymbolInfo> ReadVftPath(std::span<const uint8_t> record) {
  auto offset = U32At(record, 4);
  auto root = U32At(record, 12);
  auto path = U32At(record, 16);
  if (!offset || !root || !path) {
    return nullptr;
  }
  auto symbol = std::make_unique<TDbgVftPathSymbolInfo>();
  symbol->offset = *offset;
  symbol->rootIndex = *root;
  symbol->pathIndex = *path;
  return symbol;
}

}  // namespace

std::unique_ptr<TDbgSymbolInfo> ReadTD32Symbol(std::span<const uint8_t> record) {
  // A record too short to hold its type gives null, like an unknown type in the default case.
  std::optional<uint16_t> type = U16At(record, 2);
  if (!type) {
    return nullptr;
  }
  switch (*type) {
    case td32_symbol::kConstant:
      return ReadConstant(record);
    case td32_symbol::kUdt:
      return ReadUdt(record);
    case td32_symbol::kObjName:
      return ReadObjName(record);
    case td32_symbol::kLData:
      return ReadData<TDbgLDataSymbolInfo>(record);
    case td32_symbol::kGData:
      return ReadData<TDbgGDataSymbolInfo>(record);
    case td32_symbol::kPublic:
      return ReadData<TDbgPublicSymbolInfo>(record);
    case td32_symbol::kLocalProc:
      return ReadProc<TDbgLocalProcSymbolInfo>(record);
    case td32_symbol::kGlobalProc:
      return ReadProc<TDbgGlobalProcSymbolInfo>(record);
    case td32_symbol::kWith:
      return ReadWith(record);
    case td32_symbol::kLabel:
      return ReadLabel(record);
    case td32_symbol::kVftPath:
      return ReadVftPath(record);
    default:
      // Type codes outside the eleven cases above are not kept.
      return nullptr;
  }
}

}  // namespace tessalo

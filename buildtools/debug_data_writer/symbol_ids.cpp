#include "debug_data_writer/symbol_ids.h"

namespace tessalo::writer {

std::vector<TSymbolEntry> SymbolTableOf(const std::map<std::string, uint64_t>& symbols,
                                        uint64_t codeBase) {
  std::vector<TSymbolEntry> table;
  for (const TSymbolId& symbol : kSymbolIds) {
    auto found = symbols.find(symbol.name);
    if (found == symbols.end() || found->second < codeBase ||
        found->second - codeBase > UINT32_MAX) {
      continue;
    }
    // The size is carried but not used by the reader.
    table.push_back({symbol.id, static_cast<uint32_t>(found->second - codeBase), 0});
  }
  return table;
}

}  // namespace tessalo::writer

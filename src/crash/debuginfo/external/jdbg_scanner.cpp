/*
 * Answers unit, routine, line and source questions for a code offset from a JDBG block the scanner
 * owns. Each table stores per-entry deltas; running sums rebuild offsets and name values, and a
 * lookup takes the last entry at or below the offset. Without caching, every call re-walks the
 * packed table. With caching, the first routine or line lookup unpacks both of those tables once
 * under call_once, and later lookups search vectors. Unit and source tables are always walked. A
 * routine, line or source entry counts only if it is not below the start of the unit holding the
 * offset.
 */
#include "crash/debuginfo/external/jdbg_scanner.h"

#include <algorithm>

namespace tessalo {
namespace {

constexpr size_t kFirstCacheSize = 64;

// Grows by a quarter when full, as the tables are usually a few thousand entries.
template <typename Entry>
void AppendToCache(std::vector<Entry>& cache, const Entry& entry) {
  // Capacity goes 64, then 80, then 100, each step adding a quarter of the current size.
  if (cache.size() == cache.capacity()) {
    cache.reserve(cache.empty() ? kFirstCacheSize : cache.size() + cache.size() / 4);
  }
  cache.push_back(entry);
}

// Reads count values per entry; none once the table ends.
template <size_t count>
bool NextEntry(dbg::TJdbgValueReader& reader, uint32_t (&sums)[count]) {
  // Columns are summed in place, so sums carries running totals from one call to the next. If a
  // table ends mid-entry, some columns are already advanced, but the caller stops on false and
  // never reads them.
  for (uint32_t& sum : sums) {
    std::optional<uint32_t> delta = reader.Next();
    if (!delta) {
      return false;
    }
    sum += *delta;  // deltas may be negative: wrapping sums
  }
  return true;
}

constexpr auto kByOffset = [](const auto& left, const auto& right) {
  return left.offset < right.offset;
};

// The last entry whose offset is not above offset, searched from the end. A sorted
// cache, which is what intact data gives, is searched by halves with the same result.
template <typename Entry>
std::optional<Entry> LastCachedAt(const std::vector<Entry>& cache, bool sorted, uint32_t offset) {
  if (sorted) {
    auto above =
        std::upper_bound(cache.begin(), cache.end(), offset,
                         [](uint32_t key, const Entry& entry) { return key < entry.offset; });
    // upper_bound finds the first entry above offset, so the one before it is the answer. There is
    // none when every entry is above.
    return above == cache.begin() ? std::nullopt : std::optional<Entry>(*(above - 1));
  }
  for (auto entry = cache.rbegin(); entry != cache.rend(); ++entry) {
    if (entry->offset <= offset) {
      return *entry;
    }
  }
  return std::nullopt;
}

}  // namespace

// header_ is read from data_ after the move; this works because data_ is declared, and so
// initialised, before header_.
TDbgBinDebugScanner::TDbgBinDebugScanner(std::vector<uint8_t> data, bool cacheData)
    : data_(std::move(data)), header_(dbg::ReadJdbgHeader(data_)), cacheData_(cacheData) {}

std::string TDbgBinDebugScanner::Name(uint32_t value) const {
  // Reached only from lookups that have already checked header_.
  return dbg::JdbgNameAt(data_, header_->nameArea, value);
}

std::optional<TDbgBinDebugScanner::TNamedEntry> TDbgBinDebugScanner::LastNamedAt(
    uint32_t table, uint32_t offset) const {
  std::optional<TNamedEntry> last;
  dbg::TJdbgValueReader reader(data_, table);
  uint32_t sums[2] = {0, 0};
  // The walk stops at the first entry whose offset is above offset, leaving last as the entry just
  // before it.
  while (NextEntry(reader, sums) && sums[0] <= offset) {
    last = TNamedEntry{sums[0], sums[1]};
  }
  return last;
}

std::optional<uint32_t> TDbgBinDebugScanner::UnitStartAt(uint32_t offset) const {
  if (!header_) {
    return std::nullopt;
  }
  std::optional<TNamedEntry> unit = LastNamedAt(header_->unitTable, offset);
  return unit ? std::optional<uint32_t>(unit->offset) : std::nullopt;
}

// Refuses entries of an earlier unit. With units at 0x100 and 0x200, offset 0x250 has unit start
// 0x200, so a routine at 0x1F0 gives no answer. Also false without a header or a unit.
bool TDbgBinDebugScanner::InUnit(uint32_t entryOffset, uint32_t offset) const {
  std::optional<uint32_t> unitStart = UnitStartAt(offset);
  return unitStart && entryOffset >= *unitStart;
}

std::string TDbgBinDebugScanner::UnitNameAt(uint32_t offset) const {
  if (!header_) {
    return {};
  }
  std::optional<TNamedEntry> unit = LastNamedAt(header_->unitTable, offset);
  return unit ? Name(unit->name) : std::string();
}

void TDbgBinDebugScanner::BuildCache() const {
  // Runs once, under call_once from the first cached routine or line lookup, so concurrent const
  // callers see the vectors filled a single time. The sorted flags choose between halving and
  // backward search.
  dbg::TJdbgValueReader routineReader(data_, header_->routineTable);
  for (uint32_t sums[3] = {0, 0, 0}; NextEntry(routineReader, sums);) {
    AppendToCache(routines_, {sums[0], sums[1], sums[2]});
  }
  dbg::TJdbgValueReader lineReader(data_, header_->lineTable);
  for (uint32_t sums[2] = {0, 0}; NextEntry(lineReader, sums);) {
    AppendToCache(lines_, {sums[0], static_cast<int32_t>(sums[1])});
  }
  // Drops the growth slack left by the quarter steps.
  routines_.shrink_to_fit();
  lines_.shrink_to_fit();
  routinesSorted_ = std::is_sorted(routines_.begin(), routines_.end(), kByOffset);
  linesSorted_ = std::is_sorted(lines_.begin(), lines_.end(), kByOffset);
}

std::optional<TDbgBinDebugScanner::TRoutineEntry> TDbgBinDebugScanner::LastRoutineAt(
    uint32_t offset) const {
  if (cacheData_) {
    // Both lookups share one flag, so whichever comes first builds both tables.
    std::call_once(cacheBuilt_, [this] { BuildCache(); });
    return LastCachedAt(routines_, routinesSorted_, offset);
  }
  std::optional<TRoutineEntry> last;
  dbg::TJdbgValueReader reader(data_, header_->routineTable);
  uint32_t sums[3] = {0, 0, 0};
  while (NextEntry(reader, sums) && sums[0] <= offset) {
    last = TRoutineEntry{sums[0], sums[1], sums[2]};
  }
  return last;
}

std::optional<TDbgBinDebugScanner::TLineEntry> TDbgBinDebugScanner::LastLineAt(
    uint32_t offset) const {
  if (cacheData_) {
    std::call_once(cacheBuilt_, [this] { BuildCache(); });
    return LastCachedAt(lines_, linesSorted_, offset);
  }
  std::optional<TLineEntry> last;
  dbg::TJdbgValueReader reader(data_, header_->lineTable);
  uint32_t sums[2] = {0, 0};
  while (NextEntry(reader, sums) && sums[0] <= offset) {
    last = TLineEntry{sums[0], static_cast<int32_t>(sums[1])};
  }
  return last;
}

std::string TDbgBinDebugScanner::RoutineNameAt(uint32_t offset, uint32_t& distance) const {
  distance = 0;
  if (!header_) {
    return {};
  }
  std::optional<TRoutineEntry> routine = LastRoutineAt(offset);
  if (!routine || !InUnit(routine->offset, offset)) {
    return {};
  }
  // Never wraps, since the entry's offset is at or below offset.
  distance = offset - routine->offset;
  std::string name = Name(routine->firstName);
  // A second name of 0 means there is none. Names "A" and "B" give "A.B".
  if (routine->secondName != 0) {
    name += "." + Name(routine->secondName);
  }
  return name;
}

int32_t TDbgBinDebugScanner::LineAt(uint32_t offset) const {
  if (!header_) {
    return 0;
  }
  std::optional<TLineEntry> line = LastLineAt(offset);
  return line && InUnit(line->offset, offset) ? line->line : 0;
}

std::string TDbgBinDebugScanner::SourceNameAt(uint32_t offset) const {
  if (!header_) {
    return {};
  }
  // The source table is walked on every call and is never cached.
  std::optional<TNamedEntry> source = LastNamedAt(header_->sourceTable, offset);
  if (!source || !InUnit(source->offset, offset)) {
    return {};
  }
  return Name(source->name);
}

}  // namespace tessalo

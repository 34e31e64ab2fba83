/*
 * Turns address-sorted routine ranges into the debug block. BuildDebugBlock feeds each range to a
 * TBlockBuilder. The builder opens a unit record writer when a segment's file changes or its
 * address does not continue the last segment. It closes that writer on a segment with no file, on
 * a new unit, or in Finish. Names go through StoredRoutineParts, which shares lastClass_ with the
 * open unit, and every part is cut to kMaxPart characters.
 */
#include "debug_data_writer/debug_block_builder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "crash/debuginfo/embedded/container_writer.h"

namespace tessalo::writer {
namespace {

// Longest stored name part; the "." shorthand keeps one of these characters for its dot.
constexpr size_t kMaxPart = 127;

// Only '.' is replaced, so the length is unchanged before the cut; for example "a.b" with
// dotsAllowed false becomes "a_b".
std::string Stored(std::string text, bool dotsAllowed, size_t limit = kMaxPart) {
  if (!dotsAllowed) {
    std::replace(text.begin(), text.end(), '.', '_');
  }
  if (text.size() > limit) {
    text.resize(limit);
  }
  return text;
}

// The classes of a nested name ("Outer<args>::Inner"), split where no brackets are open.
std::vector<std::string> NestedClasses(const std::string& name) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Angle and round brackets count alike, so "A<B::C>::D" splits into "A<B::C>" and "D" only.
    depth += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      parts.emplace_back();
      ++i;
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A class name too long to keep whole loses the template arguments of the classes it is
// nested in, then those classes: cut at the end, it would lose the class itself.
std::string ShortenedClass(const std::string& name) {
  if (name.size() <= kMaxPart) {
    return name;
  }
  const std::vector<std::string> parts = NestedClasses(name);
  std::string shortened;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    shortened += parts[i].substr(0, parts[i].find('<')) + "::";
  }
  shortened += parts.back();
  // Example: "Outer<long args>::Inner" over 127 characters becomes "Outer::Inner"; if that is
  // still too long, "Inner" alone is kept, and Stored may later cut it.
  return shortened.size() <= kMaxPart ? shortened : parts.back();
}

// Ranges must come in address order, because Add drops any range that starts below end_, the end
// of the last segment written.
class TBlockBuilder {
 public:
  TBlockBuilder(uint64_t codeBase, const std::string& password)
      : codeBase_(codeBase), names_(kEmbeddedVersion, password) {}

  void Add(const TRoutineRange& routine) {
    // Offsets are kept in 32 bits, so a range reaching more than UINT32_MAX above codeBase is
    // dropped, as is an overlapping one; dropped ranges are not counted.
    if (routine.low < end_ || routine.low < codeBase_ || routine.high - codeBase_ > UINT32_MAX) {
      return;
    }
    ++routineCount_;
    for (size_t i = 0; i < routine.segments.size(); ++i) {
      const TCodeSegment& segment = routine.segments[i];
      const uint64_t segmentEnd =
          i + 1 < routine.segments.size() ? routine.segments[i + 1].address : routine.high;
      if (segment.file.empty()) {
        // Code without line information belongs to no unit.
        CloseUnit();
        continue;
      }
      const bool first = i == 0;
      // A gap or a change of file always opens a new record; only a segment starting exactly at
      // end_ in the same file continues one.
      const bool sameUnit = unit_ && unitName_ == segment.file && segment.address == end_;
      if (!sameUnit) {
        CloseUnit();
        OpenUnit(segment);
        // A record always starts with its routine in force, also in the middle of one.
        std::vector<std::string> parts = StoredRoutineParts(routine, lastClass_);
        unit_->AddEntry(0, 0, &parts);
      } else if (first) {
        std::vector<std::string> parts = StoredRoutineParts(routine, lastClass_);
        unit_->MoveTo(Offset(segment.address), segment.line, &parts);
      } else {
        unit_->MoveTo(Offset(segment.address), segment.line);
      }
      end_ = segmentEnd;
    }
  }

  TDebugBlock Finish() {
    CloseUnit();
    TDebugBlock block;
    block.unitCount = records_.size();
    block.routineCount = routineCount_;
    block.bytes = DebugBlockOf(kEmbeddedVersion, records_);
    return block;
  }

 private:
  uint32_t Offset(uint64_t address) const { return static_cast<uint32_t>(address - codeBase_); }

  void OpenUnit(const TCodeSegment& segment) {
    unitName_ = segment.file;
    unitStart_ = segment.address;
    // Cleared per record, so a "." shorthand never refers to a class stored in an earlier record.
    lastClass_.clear();
    unit_ = std::make_unique<TUnitRecordWriter>(names_, Stored(unitName_, true), segment.line,
                                                Offset(segment.address));
  }

  void CloseUnit() {
    if (unit_) {
      // The record's length runs from its first segment to the end of the last segment added.
      records_.push_back(unit_->Finish(static_cast<uint32_t>(end_ - unitStart_)));
      unit_.reset();
    }
  }

  uint64_t codeBase_;
  TDebugNameWriter names_;
  std::unique_ptr<TUnitRecordWriter> unit_;
  std::string unitName_;
  uint64_t unitStart_ = 0;
  uint64_t end_ = 0;
  std::string lastClass_;
  std::vector<std::vector<uint8_t>> records_;
  size_t routineCount_ = 0;
};

}  // namespace

// A free routine leaves lastClass untouched. Example: class "A.B" becomes "A_B"; its first method
// f gives {"A_B","f"}, and a later g gives {".g"}, with g cut to 126 characters so the part stays
// within 127.
std::vector<std::string> StoredRoutineParts(const TRoutineRange& routine, std::string& lastClass) {
  if (routine.ownerType.empty()) {
    return {Stored(routine.routine, false)};
  }
  const std::string ownerType = Stored(ShortenedClass(routine.ownerType), false);
  if (ownerType == lastClass) {
    std::string shorthand = ".";
    shorthand += Stored(routine.routine, true, kMaxPart - 1);
    return {shorthand};
  }
  lastClass = ownerType;
  return {ownerType, Stored(routine.routine, true)};
}

TDebugBlock BuildDebugBlock(const std::vector<TRoutineRange>& routines, uint64_t codeBase,
                            const std::string& password) {
  TBlockBuilder builder(codeBase, password);
  for (const TRoutineRange& routine : routines) {
    builder.Add(routine);
  }
  return builder.Finish();
}

}  // namespace tessalo::writer

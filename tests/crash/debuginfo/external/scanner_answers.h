#pragma once
// A table of what a scanner must answer at each code offset, checked question by
// question.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo::test {

struct TScannerCase {
  const char* what;
  uint32_t offset;
  std::string unit;
  std::string routine;
  uint32_t distance;  // from the routine's start
  int32_t line;
  std::string source;
};

inline void ExpectAnswers(const TDbgScanner& scanner, std::span<const TScannerCase> cases) {
  for (const TScannerCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t distance = 99;
    EXPECT_EQ(scanner.UnitNameAt(c.offset), c.unit);
    EXPECT_EQ(scanner.RoutineNameAt(c.offset, distance), c.routine);
    EXPECT_EQ(distance, c.distance);
    EXPECT_EQ(scanner.LineAt(c.offset), c.line);
    EXPECT_EQ(scanner.SourceNameAt(c.offset), c.source);
  }
}

}  // namespace tessalo::test

/*
 * Checks that platform error codes, mapped through InOutCodeOf, give the message EInOutError
 * reports. Two different disk-full codes share one text, and codes with no text of their own read
 * as a numbered "I/O error".
 */
#include "base/errors.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(InOutError, APlatformCodeReadsAsTheRunTimesText) {
  struct Case {
    unsigned long platformCode;
    const char* text;
  } cases[] = {
      {2, "File not found"}, {5, "File access denied"},
      {39, "Disk full"},   // ERROR_HANDLE_DISK_FULL
      {112, "Disk full"},  // ERROR_DISK_FULL
      {32, "I/O error 32"},  {19, "I/O error 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platformCode);
    EXPECT_STREQ(EInOutError(InOutCodeOf(c.platformCode)).what(), c.text);
  }
}

}  // namespace
}  // namespace tessalo

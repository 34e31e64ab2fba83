/*
 * Tests how BoundedBufferBytes picks a buffer size for a total and how WriteRequests splits the
 * total into 32-bit request sizes, each no larger than the buffer, with the remainder last. Totals
 * up to 1024 MiB take a buffer of the full total and one request. Larger totals keep the buffer at
 * kMaxRequestBytes, 1024 MiB: 50000 MiB is 48 full requests plus 848 MiB, 49 in all.
 */
#include "drives/write_requests.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tessalo {
namespace {

// One MiB, 2^20 bytes.
constexpr int64_t kMB = 1048576;

TEST(WriteRequests, SizesUpToOneGigabyteAreOneRequestFromOneBuffer) {
  for (int64_t megabytes : {1, 64, 256, 1024}) {
    SCOPED_TRACE(megabytes);
    int64_t total = megabytes * kMB;
    // The buffer equals the total itself, even at exactly 1024 MiB.
    EXPECT_EQ(BoundedBufferBytes(total), total);
    EXPECT_EQ(WriteRequests(total, BoundedBufferBytes(total)),
              std::vector<uint32_t>{static_cast<uint32_t>(total)});
  }
}

TEST(WriteRequests, LargerSizesKeepTheBufferAtOneGigabyte) {
  struct Case {
    int64_t megabytes;
    size_t requests;
    uint32_t last;
  } cases[] = {
      {1025, 2, 1 * kMB}, {2047, 2, 1023 * kMB},  {2048, 2, 1024 * kMB},
      {2049, 3, 1 * kMB}, {50000, 49, 848 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.megabytes);
    int64_t total = c.megabytes * kMB;
    int64_t buffer = BoundedBufferBytes(total);
    EXPECT_EQ(buffer, kMaxRequestBytes);
    std::vector<uint32_t> requests = WriteRequests(total, buffer);
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(requests.back(), c.last);
    for (uint32_t request : requests) {
      EXPECT_LE(request, buffer);
    }
    // Summed as int64_t, since totals above 4 GiB overflow uint32_t.
    EXPECT_EQ(std::accumulate(requests.begin(), requests.end(), int64_t{0}), total);
  }
}

TEST(WriteRequests, ABufferSmallerThanTheTotalIsRepeated) {
  // 10 bytes through a 4-byte buffer are 4 + 4 + 2; a zero or negative total yields no requests,
  // and a zero buffer throws.
  EXPECT_EQ(WriteRequests(10, 4), (std::vector<uint32_t>{4, 4, 2}));
  EXPECT_EQ(WriteRequests(0, 4), std::vector<uint32_t>{});
  EXPECT_EQ(WriteRequests(-1, 4), std::vector<uint32_t>{});
  EXPECT_EQ(BoundedBufferBytes(-5), 0);
  EXPECT_THROW(WriteRequests(10, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tessalo

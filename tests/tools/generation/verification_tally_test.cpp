/*
 * Checks TVerificationTally: files compared and finished are counted, the first differing byte is
 * named by file name and offset, and bytes reported lost lower the intact count against the total.
 * The result text for all-correct and failed runs is compared exactly. VerifyProgressText shows
 * file numbers and byte counts in thousands.
 */
#include "tools/generation/verification_tally.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessalo {
namespace {

constexpr int64_t kMB = 1048576;

TEST(VerificationTally, AllFilesIntactAreCounted) {
  struct Case {
    int files;
    std::string text;
  } cases[] = {{50, "Verified: 50 files, all bytes correct"},
               {1, "Verified: 1 file, all bytes correct"}};
  for (const Case& c : cases) {
    TVerificationTally tally;
    std::vector<uint8_t> bytes(100, 7);
    for (int i = 0; i < c.files; ++i) {
      tally.Compare("C:\\out\\f.bin", 0, bytes.data(), bytes.data(), bytes.size());
      tally.FileDone();
    }
    EXPECT_TRUE(tally.AllCorrect());
    EXPECT_EQ(tally.ResultText(), c.text);
  }
}

TEST(VerificationTally, TheFirstDifferenceIsNamedAndIntactBytesAreCounted) {
  TVerificationTally tally;
  std::vector<uint8_t> written(kMB, 1);
  std::vector<uint8_t> read = written;
  tally.Compare("C:\\out\\AutoGen1.Bin", 0, written.data(), read.data(), read.size());
  tally.FileDone();
  // The second file differs at two bytes and the first, byte 1000, is named. Intact bytes count
  // each byte, so 2 MB - 2 remain. The loss adds 0.5 MB to the total, and 1.99999 MB shows as 1.9,
  // truncated rather than rounded.
  read[1000] = 2;
  read[kMB - 1] = 2;
  tally.Compare("C:\\out\\AutoGen2.Bin", 0, written.data(), read.data(), read.size());
  tally.Lost("C:\\out\\AutoGen3.Bin", 0, kMB / 2);  // a later loss names nothing new
  tally.FileDone();
  EXPECT_FALSE(tally.AllCorrect());
  EXPECT_EQ(tally.IntactBytes(), 2 * kMB - 2);
  EXPECT_EQ(tally.ResultText(),
            "Verify failed: AutoGen2.Bin differs at byte 1000; 1.9 of 2.5 MB intact");
}

TEST(VerificationTally, AFileGrownLongerDiffersAtItsWrittenEnd) {
  TVerificationTally tally;
  std::vector<uint8_t> bytes(4 * kMB, 9);
  tally.Compare("out/grown.bin", 0, bytes.data(), bytes.data(), bytes.size());
  // A loss of zero bytes at the written end marks a file that grew: it differs at byte 4 × 1048576
  // = 4194304 while all 4 MB written stay intact.
  tally.Lost("out/grown.bin", 4 * kMB, 0);
  EXPECT_EQ(tally.ResultText(),
            "Verify failed: grown.bin differs at byte 4194304; 4 of 4 MB intact");
}

TEST(VerifyProgressText, CountsFilesAndThousandsOfBytes) {
  // Bytes are divided by 1000 and truncated: 20971520 gives 20971 and 104857600 gives 104857.
  EXPECT_EQ(VerifyProgressText(3, 50, 20971520, 104857600),
            "Verifying file 3 of 50: 20971 of 104857");
}

}  // namespace
}  // namespace tessalo

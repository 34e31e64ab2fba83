/*
 * Table test for NeedsScratchFolderProbe, which judges from the root probe's code whether a
 * scratch folder probe is also needed, and CountsAsWriteProtected, which combines both codes. In
 * the cases, a root code of zero or 19 decides alone. For 5, 112 and 21 the folder is asked, and
 * any nonzero folder code then counts as write-protected.
 */
#include "drives/write_protection.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// Zero stands for a probe that succeeded.
constexpr unsigned long kNone = 0;  // the probe worked

TEST(WriteProtection, OnlyAWriteProtectAnswerOrAFailingScratchFolderProbeCounts) {
  struct Case {
    const char* situation;
    unsigned long root;
    unsigned long folder;
    bool folderAsked;
    bool writeProtected;
  } cases[] = {
      {"a writable drive", kNone, kNone, false, false},
      {"a write-protected medium", 19, kNone, false, true},
      {"the system drive for an ordinary user", 5, kNone, true, false},
      {"a read-only volume that answers access denied", 5, 5, true, true},
      {"a root that refuses files, a folder on write-protected media", 5, 19, true, true},
      {"a full root whose folder still takes the file", 112, kNone, true, false},
      {"a full drive", 112, 112, true, true},
      {"a drive that went away", 21, 3, true, true},
  };
  for (const Case& c : cases) {
    // Labels each failure with its situation text.
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(NeedsScratchFolderProbe(c.root), c.folderAsked);
    EXPECT_EQ(CountsAsWriteProtected(c.root, c.folder), c.writeProtected);
  }
  // The root's answer alone decides where it can: the folder's is not looked at.
  EXPECT_FALSE(CountsAsWriteProtected(kNone, 5));
  EXPECT_TRUE(CountsAsWriteProtected(19, kNone));
}

}  // namespace
}  // namespace tessalo

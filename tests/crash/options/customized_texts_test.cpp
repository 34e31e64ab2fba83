/*
 * Checks the default table of customized texts. It holds exactly 158 entries, sampled entries read
 * back at their indexes, and entry 153 is the only empty one.
 */
#include "crash/options/customized_texts.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(CustomizedTexts, TableHoldsAllEntriesAtTheirNumbers) {
  const TCustomizedTexts& texts = DefaultCustomizedTexts();
  // The index checks below rely on this size: valid indexes run from 0 to 157.
  ASSERT_EQ(texts.size(), 158u);

  struct Entry {
    int index;
    const char* text;
  };
  // The samples include a duplicate text (entries 17 and 125 both read "&OK") and texts whose CR
  // LF line breaks are kept as stored.
  const Entry samples[] = {
      {0, "Information."},
      {2, "Error."},
      {3, "Error occurred"},
      {4,
       "An error has occurred during program execution.\r\n"
       "Please read the following information for further details."},
      {17, "&OK"},
      {25, "Go to the Support Page"},
      {30,
       "We have created an error report that you can send to us. We will treat this "
       "report as confidential and anonymous."},
      {36, "&Don't Send"},
      {37, "Application"},
      {80, "Build #"},
      {91, "Custom Information"},
      {96, "Procedure/Method"},
      {105, "Memory Leak"},
      {110, "Send."},
      {122, "Disconnected."},
      {125, "&OK"},
      {141, "Registers"},
      {143, "Memory Dump"},
      {144, "The message was sent successfully."},
      {146, "These BUG is just closed.\r\nContact the program support to obtain an update."},
      {152, "Invalid modify request."},
      {153, ""},
      {154, "Multi Free memory leak."},
      {156, "The application seems to be frozen."},
      {157, "Invalid email."},
  };
  for (const Entry& entry : samples) {
    // Compares by string value, so each entry must match its sample exactly, spacing and
    // punctuation included.
    EXPECT_EQ(texts[entry.index], entry.text) << "entry " << entry.index;
  }
}

TEST(CustomizedTexts, OnlyTheReservedEntryIsEmpty) {
  const TCustomizedTexts& texts = DefaultCustomizedTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    // Fails for an empty entry other than 153, and for entry 153 if it is not empty.
    EXPECT_EQ(texts[i].empty(), i == 153) << "entry " << i;
  }
}

}  // namespace
}  // namespace tessalo

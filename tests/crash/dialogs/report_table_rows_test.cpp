/*
 * Tests reading the cell rows of a named table from a report. Header and rule lines are skipped
 * and cells are trimmed, so a blank cell becomes empty. A table with no data rows, or a table that
 * is absent, gives no rows.
 */
#include "crash/dialogs/report_table_rows.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ReportTableRows, ReadsTheCellsOfTheNamedTable) {
  std::string report =
      "Faultlog\r\n  2.6 Message: Modules Information:\r\n\r\n"
      "Modules Information:\r\n"
      "--------------------\r\n"
      "|Handle  |Name |Path   |\r\n"
      "--------------------\r\n"
      "|00400000|a.exe|C:\\a b|\r\n"
      "|77000000|k.dll|       |\r\n"
      "--------------------\r\n\r\n"
      "Processes Information:\r\n"
      "-\r\n\r\n";
  // The heading text inside the Message value is not taken as the start of the table.
  EXPECT_EQ(ReportTableRows(report, "Modules Information"),
            (Rows{{"00400000", "a.exe", "C:\\a b"}, {"77000000", "k.dll", ""}}));
  EXPECT_EQ(ReportTableRows(report, "Processes Information"), Rows{});
  EXPECT_EQ(ReportTableRows(report, "CPU Information"), Rows{});
}

}  // namespace
}  // namespace tessalo

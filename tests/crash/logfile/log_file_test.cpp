/*
 * Tests TLogFile, a log of reports on disk that is loaded when the object is built and written
 * only by Save. The second constructor argument makes the log read-only. AddReport drops the
 * oldest reports beyond its keep limit, and a limit of 0 keeps every report. CountDuplicate raises
 * the count field of the last report with a matching ID. DropOnNewVersion deletes a log whose last
 * report names another version. Text that does not parse as a report is saved beside the log. Each
 * test gets its own randomly named temporary folder.
 */
#include "crash/logfile/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "crash/logfile/log_text.h"
#include "report_fixture.h"

namespace tessalo {
namespace {

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() { std::filesystem::create_directories(folder_); }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  ~LogFileTest() override {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  void WriteLog(std::string_view text) const {
    std::ofstream(log_, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // A random suffix keeps tests running at the same time from sharing a folder.
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("logfile-" + std::to_string(std::random_device{}()));
  std::filesystem::path log_ = folder_ / "Tessalo.flog";
};

TEST_F(LogFileTest, KeepsAtMostKeepReportsAndTheyReadBackInOrder) {
  {
    TLogFile log(log_, false);
    EXPECT_EQ(log.LoadResult(), TLogLoad::kNew);
    for (int i = 0; i < 7; ++i) {
      // With a keep limit of 4, adding reports 0 to 6 leaves 3 to 6. After reloading, they are
      // read back at indexes 0 to 3 as i + 3.
      log.AddReport(SampleReport("000" + std::to_string(i)), 4);
      EXPECT_LE(log.Count(), 4);
    }
    ASSERT_TRUE(log.Save());
  }
  TLogFile again(log_, true);
  EXPECT_EQ(again.LoadResult(), TLogLoad::kLoaded);
  ASSERT_EQ(again.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(again.GetField("2.7", i), "000" + std::to_string(i + 3));
    // Each stored report is read back with kReportEnd appended after its text.
    EXPECT_EQ(again.Report(i),
              SampleReport("000" + std::to_string(i + 3)) + std::string(kReportEnd));
  }
  EXPECT_EQ(Read(log_), again.WholeText());

  TLogFile unlimited(log_, false);
  for (int i = 0; i < 40; ++i) {
    // A limit of 0 keeps everything: the 4 reports already in the file plus these 40 gives 44.
    unlimited.AddReport(SampleReport(), 0);
  }
  EXPECT_EQ(unlimited.Count(), 44);
}

// NoDuplicates: the second identical failure raises the count of the stored one.
TEST_F(LogFileTest, ADuplicateRaisesTheCountOfTheLastMatchingReport) {
  TLogFile log(log_, false);
  // In an empty log there is nothing to count, so the caller must add the report itself.
  EXPECT_FALSE(log.CountDuplicate("5A3C", "Count"));
  log.AddReport(SampleReport("5A3C"), 32);
  log.AddReport(SampleReport("0BEE"), 32);
  log.AddReport(SampleReport("5A3C"), 32);
  ASSERT_TRUE(log.CountDuplicate("5A3C", "Count"));
  EXPECT_EQ(log.Count(), 3);
  // Only the last matching report, at index 2, is counted. The earlier one at index 0 stays at 1.
  EXPECT_EQ(log.GetField("2.8", 2), "2");
  EXPECT_EQ(log.GetField("2.8", 0), "1");
  ASSERT_TRUE(log.CountDuplicate("5A3C", "Count"));
  EXPECT_EQ(log.GetField("2.8", 2), "3");
  EXPECT_EQ(log.Find("2.7", "0BEE"), 1);
  EXPECT_EQ(log.Find("2.7", "FFFF"), -1);
  ASSERT_TRUE(log.Save());
  EXPECT_EQ(TLogFile(log_, true).GetField("2.8", 2), "3");
}

// The handler's order: the duplicate check first, the report added only when it is new.
TEST_F(LogFileTest, TheSecondIdenticalFailureLeavesOneReportCountedTwice) {
  // Each round opens the log afresh, as a separate failure would.
  for (int failure = 0; failure < 2; ++failure) {
    TLogFile log(log_, false);
    if (!log.CountDuplicate("5A3C", "Count")) {
      log.AddReport(SampleReport("5A3C"), 32);
    }
    ASSERT_TRUE(log.Save());
  }
  TLogFile log(log_, true);
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.GetField("2.8", 0), "2");
}

TEST_F(LogFileTest, AHiddenOrUnreadableCountCountsAsOne) {
  TLogFile log(log_, false);
  std::string hidden = SampleReport("AAAA");
  // With the count line removed, and with the count "many" below, the stored count is taken as 1,
  // so the next duplicate makes it 2.
  hidden.erase(hidden.find("  2.8 Count"), std::string("  2.8 Count  : 1\r\n").size());
  log.AddReport(hidden, 32);
  log.AddReport(SampleReport("BBBB", "1.4.0.7", "many"), 32);
  ASSERT_TRUE(log.CountDuplicate("AAAA", "Count"));
  ASSERT_TRUE(log.CountDuplicate("BBBB", "Count"));
  EXPECT_EQ(log.GetField("2.8", 0), "2");
  EXPECT_EQ(log.GetField("2.8", 1), "2");
}

TEST_F(LogFileTest, ALogOfAnotherVersionIsDropped) {
  struct Case {
    const char* label;
    std::string lastReport;
    bool dropped;
  } cases[] = {
      {"same version", SampleReport("1", "1.4.0.7"), false},
      {"other version", SampleReport("1", "1.3.9.0"), true},
      {"version hidden",
       [] {
         std::string r = SampleReport();
         r.erase(r.find("  1.3 "), r.find("\r\n\r\nException") + 2 - r.find("  1.3 "));
         return r;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TLogFile log(log_, false);
    // The first report's older version must not matter. Only the last report's version is
    // compared, and a hidden version never causes a drop.
    log.AddReport(SampleReport("0", "0.9.0.0"), 32);
    log.AddReport(c.lastReport, 32);
    ASSERT_TRUE(log.Save());
    TLogFile reopened(log_, false);
    EXPECT_EQ(reopened.DropOnNewVersion("1.4.0.7"), c.dropped);
    EXPECT_EQ(std::filesystem::exists(log_), !c.dropped);
    EXPECT_EQ(reopened.Count(), c.dropped ? 0 : 2);
    std::filesystem::remove(log_);
  }
}

// Text that is no report is never thrown away: it is kept beside the log on saving.
TEST_F(LogFileTest, ADamagedLogLosesNothing) {
  // The log holds one whole report, blank lines, and the first 150 characters of a second report.
  // It loads as damaged with one report. Saving writes the original bytes unchanged to the
  // .damaged file, after which the log loads cleanly with two reports.
  std::string original =
      SampleReport("1111") + "\r\n\r\n\r\n\r\n" + SampleReport("2222").substr(0, 150);
  WriteLog(original);
  TLogFile log(log_, false);
  EXPECT_EQ(log.LoadResult(), TLogLoad::kDamaged);
  ASSERT_EQ(log.Count(), 1);
  log.AddReport(SampleReport("3333"), 32);
  ASSERT_TRUE(log.Save());
  EXPECT_EQ(Read(folder_ / "Tessalo.flog.damaged"), original);
  TLogFile saved(log_, true);
  EXPECT_EQ(saved.LoadResult(), TLogLoad::kLoaded);
  EXPECT_EQ(saved.Count(), 2);
}

TEST_F(LogFileTest, TheXmlCopyHoldsEveryStoredReport) {
  TLogFile log(log_, false);
  log.AddReport(SampleReport("AAAA"), 32);
  log.AddReport(SampleReport("BBBB"), 32);
  std::filesystem::path xml = folder_ / "Tessalo.xml";
  ASSERT_TRUE(log.ExportXml(xml, {}, ""));
  std::string text = Read(xml);
  // The file holds exactly what LogToXml makes from the stored reports, in stored order.
  EXPECT_EQ(text, LogToXml({log.Report(0), log.Report(1)}, {}, ""));
  EXPECT_NE(text.find("Value=\"AAAA\""), std::string::npos);
  EXPECT_NE(text.find("Value=\"BBBB\""), std::string::npos);
  // Export fails when the target folder does not exist.
  EXPECT_FALSE(log.ExportXml(folder_ / "missing" / "Tessalo.xml", {}, ""));
}

TEST_F(LogFileTest, EmptyReadOnlyAndUnreadableLogs) {
  // An empty file loads like a new log, with nothing to read or set.
  WriteLog("");
  TLogFile empty(log_, false);
  EXPECT_EQ(empty.LoadResult(), TLogLoad::kNew);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.GetField("2.7", 0), std::nullopt);
  EXPECT_FALSE(empty.SetField("2.7", "x", 0, "ID"));

  WriteLog(SampleReport());
  TLogFile readOnly(log_, true);
  // A read-only log accepts the report in memory, but Save fails and the file keeps its old text.
  readOnly.AddReport(SampleReport("FFFF"), 32);
  EXPECT_FALSE(readOnly.Save());
  EXPECT_EQ(Read(log_), SampleReport());

  std::filesystem::remove(log_);
  std::filesystem::create_directory(log_);  // a folder where the log should be
  TLogFile blocked(log_, false);
  EXPECT_EQ(blocked.LoadResult(), TLogLoad::kUnreadable);
  blocked.AddReport(SampleReport(), 32);
  EXPECT_FALSE(blocked.Save());
}

}  // namespace
}  // namespace tessalo

// Reports of contexts captured in this program under Wine, read back as a reader of
// reports would: sections in order, the exception thread's rows naming the chain of calls,
// the exception ID recomputed from its parts, the system's facts in their shapes.
#include "crash/report/win32/report_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "crash/delivery/codecs/crc16.h"
#include "crash/report/win32/system_facts.h"
#include "framework/handles.h"
#include "report_reader.h"
#include "stack_chain.h"

namespace tessalo {
namespace {

using test::FieldValue;
using test::Headings;
using test::TableRows;

// The report of the context ChainInner captured, with every part and field shown.
struct TChainReport {
  // Text of the report built inside the probe.
  std::string text;
  // Context handed to the probe, kept to compare with the RIP and RSP the report prints.
  CONTEXT context{};
  // ID of the thread that ran the probe, named in the exception thread's heading.
  uint32_t threadId = 0;
};

// A request for the probe's own context, as the handler would make it.
TReportRequest ProbeRequest(const CONTEXT& context) {
  // The context counts as captured and its RIP is the exception address, so the report walks the
  // stack from the captured context.
  TReportRequest request;
  request.context = context;
  request.contextCaptured = true;
  request.exceptionAddress = context.Rip;
  request.threadId = GetCurrentThreadId();
  request.typeName = "EChainProbe";
  return request;
}

// The report is built inside the probe while the chain's calls are still active, so its walk can
// find ChainInner and the routines below it.
TChainReport ReportOfTheChain(const TFaultOptionsData& options) {
  TChainReport report;
  test::TChainRun run;
  run.probe = [&](const CONTEXT& context) {
    TReportRequest request = ProbeRequest(context);
    request.message = "Probe of the chain";
    request.startTime = ReportTimeNow();
    // 61 seconds shows in field 1.6 as "1 minute, 1 second".
    request.upSeconds = 61;
    report.text = BuildReport(request, options, FaultModules());
    report.context = context;
    report.threadId = request.threadId;
  };
  test::RunThread(test::ChainThread, &run);
  return report;
}

TFaultOptionsData EverythingShown() {
  TFaultOptionsData options;
  // Both optional parts are on and every field bit is set, so all sections and fields appear.
  options.reportParts = report_parts::kModulesAndProcesses | report_parts::kAssemblerAndCpu;
  options.shownFields = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return options;
}

// Sixteen upper-case hex digits, the width the report uses for addresses and registers.
std::string Hex16(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
  return text;
}

TEST(ReportBuilderTest, SectionsOfACapturedContextInOrder) {
  const TChainReport report = ReportOfTheChain(EverythingShown());
  ASSERT_TRUE(report.text.starts_with("Faultlog 6.0.20\r\n\r\nApplication:\r\n")) << report.text;
  std::vector<std::string> headings = Headings(report.text);
  // Group 4 belongs to windowed programs: this test has no foreground window of its own,
  // but Wine may name one; it is left out of the comparison.
  std::erase(headings, "Active Controls:");
  // The general groups come first, then call stack, modules, processes, assembler and registers.
  EXPECT_EQ(headings, (std::vector<std::string>{
                          "Application:", "Exception:", "User:", "Computer:", "Operating System:",
                          "Network:", "Call Stack Information:", "Modules Information:",
                          "Processes Information:", "Assembler Information:", "Registers:"}))
      << report.text;
  // Unlike the general part alone, the full report ends with a line break.
  EXPECT_TRUE(report.text.ends_with("\r\n")) << report.text;
}

TEST(ReportBuilderTest, TheExceptionThreadsRowsNameTheChainAndTheIdIsItsCrc) {
  const TChainReport report = ReportOfTheChain(EverythingShown());
  const auto rows = TableRows(report.text, "Call Stack Information:");
  // Row 0 is the header, row 1 the exception thread's heading and row 2 the separator under it.
  ASSERT_GE(rows.size(), 3u) << report.text;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Address", "Module", "Unit", "Class",
                                               "Procedure/Method", "Line"}));
  const std::string heading =
      "*Exception Thread: ID=" + std::to_string(report.threadId) + "; Priority=0; Class=";
  ASSERT_EQ(rows[1].size(), 1u);
  EXPECT_EQ(rows[1][0], heading) << report.text;
  EXPECT_EQ(rows[2][0].find_first_not_of('-'), std::string::npos);

  std::vector<std::string> routines;
  // The ID's input begins with name and description, module name and type (fields 1.2, 2.3 and
  // 2.5), in that order.
  std::string idText = FieldValue(report.text, "1.2") + FieldValue(report.text, "2.3") +
                       FieldValue(report.text, "2.5");
  // Rows of six cells are stack entries. The loop stops at the first spanning row, so only the
  // exception thread's rows count.
  for (size_t i = 3; i < rows.size() && rows[i].size() == 6; ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row[0].size(), 16u) << row[0];
    // Consecutive rows in the same routine are counted once, so the list holds each step of the
    // chain.
    if (row[1] == "crash_report_builder_test.exe" &&
        (routines.empty() || routines.back() != row[4])) {
      routines.push_back(row[4]);
    }
    if (!row[5].empty()) {
      // "line[lines into routine]": the entry knows its line.
      const size_t open = row[5].find('[');
      // Only rows with a line add unit, class, routine and the number in brackets. For "12[2]",
      // open is 2 and substr(3, 1) gives "2".
      idText += row[2] + row[3] + row[4] + row[5].substr(open + 1, row[5].size() - open - 2);
    }
  }
  EXPECT_EQ(routines,
            (std::vector<std::string>{"ChainInner", "ChainMiddle", "ChainOuter", "ChainThread"}))
      << report.text;
  char id[8];
  std::snprintf(id, sizeof id, "%04X", Crc16Text(idText));
  // The CRC recomputed from the printed parts must equal field 2.7.
  EXPECT_EQ(FieldValue(report.text, "2.7"), id) << idText;
  // Field 2.2 is the exception address, the RIP of the captured context.
  EXPECT_EQ(FieldValue(report.text, "2.2"), Hex16(report.context.Rip));
  EXPECT_EQ(FieldValue(report.text, "2.3"), "crash_report_builder_test.exe");
  // The message gains a full stop.
  EXPECT_EQ(FieldValue(report.text, "2.6"), "Probe of the chain.");
  EXPECT_EQ(FieldValue(report.text, "1.6"), "1 minute, 1 second");
}

TEST(ReportBuilderTest, SystemFactsInTheirShapes) {
  const TChainReport report = ReportOfTheChain(EverythingShown());
  const std::string& text = report.text;
  // These values vary with the machine, so only their shapes are checked.
  EXPECT_TRUE(std::regex_match(FieldValue(text, "6.1"),
                               std::regex("Microsoft Windows [0-9A-Za-z. ]+ \\(64 bit\\)")))
      << FieldValue(text, "6.1");
  EXPECT_TRUE(std::regex_match(FieldValue(text, "5.2"), std::regex("[0-9]+ Mb")));
  EXPECT_TRUE(std::regex_match(FieldValue(text, "5.4"), std::regex("[0-9]+(\\.[0-9]{1,2})? Gb")))
      << FieldValue(text, "5.4");
  EXPECT_TRUE(std::regex_match(FieldValue(text, "5.8"), std::regex("[0-9]+ x [0-9]+, [0-9]+ bit")))
      << FieldValue(text, "5.8");
  EXPECT_FALSE(FieldValue(text, "5.1").empty());
  EXPECT_FALSE(FieldValue(text, "5.7").empty());
  EXPECT_FALSE(FieldValue(text, "6.4").empty());
  EXPECT_TRUE(std::regex_match(FieldValue(text, "6.5"), std::regex("[0-9]+")));
  // One padded address, or several joined by " - ", one per adapter.
  const std::regex addresses("([0-9]{3}\\.){3}[0-9]{3}( - ([0-9]{3}\\.){3}[0-9]{3})*");
  for (const char* field : {"7.1", "7.2", "7.3", "7.4", "7.5"}) {
    EXPECT_TRUE(std::regex_match(FieldValue(text, field), addresses))
        << field << ": " << FieldValue(text, field);
  }
  EXPECT_TRUE(std::regex_match(FieldValue(text, "7.6"), std::regex("(ON|OFF) *( - (ON|OFF) *)*")))
      << FieldValue(text, "7.6");
  // Privileges: the first line of the value, the name padded to 31 characters.
  EXPECT_TRUE(std::regex_match(FieldValue(text, "3.5"), std::regex("Se[A-Za-z]+ +- (ON|OFF)")))
      << FieldValue(text, "3.5");
  // The privilege name is padded to 31 characters.
  EXPECT_EQ(FieldValue(text, "3.5").find(" - "), 31u);
}

TEST(ReportBuilderTest, ModulesProcessesAndTheCpuSection) {
  const TChainReport report = ReportOfTheChain(EverythingShown());
  const auto modules = TableRows(report.text, "Modules Information:");
  ASSERT_GE(modules.size(), 3u);
  bool ntdll = false;
  // Row 0 is the header. Every other row starts with a 16-digit handle and has its modified date
  // in column 5.
  for (size_t i = 1; i < modules.size(); ++i) {
    EXPECT_EQ(modules[i][0].size(), 16u) << modules[i][0];
    EXPECT_TRUE(std::regex_match(
        modules[i][5], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    ntdll = ntdll || modules[i][1] == "ntdll.dll";
  }
  EXPECT_TRUE(ntdll);
  const auto processes = TableRows(report.text, "Processes Information:");
  bool self = false;
  for (const auto& row : processes) {
    // Process rows have eight cells, and the running process must list its own ID.
    self = self || (row.size() == 8 && row[0] == std::to_string(GetCurrentProcessId()));
  }
  EXPECT_TRUE(self) << report.text;
  EXPECT_NE(report.text.find("\r\nRIP: " + Hex16(report.context.Rip) + "\r\n"), std::string::npos);
  // RSP sits in the left column with R15 beside it.
  EXPECT_NE(report.text.find("RSP: " + Hex16(report.context.Rsp) + "   R15: "), std::string::npos);
  // The stack dump starts at the captured stack pointer.
  EXPECT_NE(report.text.find("\r\n" + Hex16(report.context.Rsp) + ": "), std::string::npos);
  // The listing names the routine it stands in and marks the captured address.
  EXPECT_NE(report.text.find("; stack_chain.ChainInner ("), std::string::npos) << report.text;
  // The listing has a line for the captured RIP.
  EXPECT_NE(report.text.find("\r\n" + Hex16(report.context.Rip) + "  "), std::string::npos);
  EXPECT_NE(report.text.find("<-- EXCEPTION\r\n"), std::string::npos) << report.text;
}

// A waiting thread walked after the raising one: its rows under a heading of its own,
// set apart by a separator and an empty row; the ID stays that of the raising thread.
TEST(ReportBuilderTest, AnotherThreadFollowsUnderItsOwnHeading) {
  // Manual-reset events: ready signals that the waiting thread has reached its probe, and release
  // lets it finish.
  UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  test::TChainRun waiting;
  // The waiting thread stops inside its probe, so its chain of calls stays on its stack while it
  // is walked.
  waiting.probe = [&](const CONTEXT&) {
    SetEvent(ready.Get());
    WaitForSingleObject(release.Get(), INFINITE);
  };
  DWORD waitingId = 0;
  UniqueHandle thread(CreateThread(nullptr, 0, test::ChainThread, &waiting, 0, &waitingId));
  ASSERT_TRUE(thread);
  // The ten-second limit keeps a thread that never reaches its probe from hanging the test.
  ASSERT_EQ(WaitForSingleObject(ready.Get(), 10000), WAIT_OBJECT_0);

  std::string alone;
  std::string withOther;
  test::TChainRun run;
  run.probe = [&](const CONTEXT& context) {
    TReportRequest request = ProbeRequest(context);
    // The same request is built twice, alone and with the waiting thread, so the two IDs can be
    // compared.
    alone = BuildReport(request, TFaultOptionsData(), FaultModules());
    request.otherThreads = {waitingId};
    withOther = BuildReport(request, TFaultOptionsData(), FaultModules());
  };
  test::RunThread(test::ChainThread, &run);
  // Release comes only after both reports are built; then the thread is waited for.
  SetEvent(release.Get());
  WaitForSingleObject(thread.Get(), INFINITE);

  // The other thread's rows leave the exception ID unchanged.
  EXPECT_EQ(FieldValue(withOther, "2.7"), FieldValue(alone, "2.7"));
  const auto rows = TableRows(withOther, "Call Stack Information:");
  const std::string heading =
      "Running Thread: ID=" + std::to_string(waitingId) + "; Priority=0; Class=";
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
    return row.size() == 1 && row[0] == heading;
  });
  ASSERT_NE(found, rows.end()) << withOther;
  // At least three rows before the heading keep found - 2 past the header row.
  ASSERT_GE(found - rows.begin(), 3);
  EXPECT_EQ((found - 1)->at(0), "");
  EXPECT_EQ((found - 2)->at(0).find_first_not_of('-'), std::string::npos);
  EXPECT_EQ((found + 1)->at(0).find_first_not_of('-'), std::string::npos);
  bool chain = false;
  // The waiting thread's rows run until the first row without six cells; ChainMiddle among them
  // shows its chain was walked.
  for (auto row = found + 2; row != rows.end() && row->size() == 6; ++row) {
    chain = chain || row->at(4) == "ChainMiddle";
  }
  EXPECT_TRUE(chain) << withOther;
}

TEST(ReportBuilderTest, AnAccessViolationIsDescribedFromItsRecord) {
  TReportRequest request;
  request.typeName = "EAccessViolation";
  request.message = "Access violation";
  EXCEPTION_RECORD record{};
  // For an access violation, ExceptionInformation[0] is the read/write flag (1 for a write) and
  // [1] the address accessed.
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  record.ExceptionAddress = reinterpret_cast<void*>(&test::ChainOuter);
  record.NumberParameters = 2;
  record.ExceptionInformation[0] = 1;
  record.ExceptionInformation[1] = 0x10;
  request.record = record;
  // The address lies in ChainOuter, so the message names this program's module.
  request.exceptionAddress = reinterpret_cast<uint64_t>(record.ExceptionAddress);
  TFaultOptionsData options;
  // No optional part is needed to read field 2.6.
  options.reportParts = 0;
  const std::string text = BuildReport(request, options, FaultModules());
  EXPECT_EQ(FieldValue(text, "2.6"),
            "Access violation at address " + Hex16(request.exceptionAddress) +
                " in module 'crash_report_builder_test.exe'. Write of address "
                "0000000000000010.");

  // Address 0x10 lies in no module, so the rebuilt message has no module clause, and flag 0 makes
  // it a read.
  record.ExceptionAddress = reinterpret_cast<void*>(0x10);
  record.ExceptionInformation[0] = 0;
  request.record = record;
  request.exceptionAddress = 0x10;
  EXPECT_EQ(FieldValue(BuildReport(request, options, FaultModules()), "2.6"),
            "Access violation at address 0000000000000010. Read of address 0000000000000010.");
}

}  // namespace
}  // namespace tessalo

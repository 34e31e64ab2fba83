/*
 * Fixes the fixed-width tables of the report: the call stack table with its thread headings and
 * level filter, the modules and processes tables, the register and memory dump section, and the
 * exception ID. Each table is built from plain structs made here, such as a TFaultStackList filled
 * through Entry, and compared whole or by lines with the expected text. Columns are as wide as
 * their widest cell or header, with bars around every cell and dash rules above and below the
 * header and at the end, followed by a blank line.
 */
#include <gtest/gtest.h>

#include "crash/delivery/codecs/crc16.h"
#include "crash/modules/fault_module_info.h"
#include "crash/options/option_flags.h"
#include "crash/report/call_stack_table.h"
#include "crash/report/cpu_section.h"
#include "crash/report/exception_id.h"
#include "crash/report/module_tables.h"

namespace tessalo {
namespace {

const TCustomizedTexts& Texts() {
  return DefaultCustomizedTexts();
}

std::string Dashes(size_t count) {
  return std::string(count, '-');
}

// A row of one cell over a table whose cells and inner bars take `inner` characters.
std::string Spanning(std::string text, size_t inner) {
  text.resize(inner, ' ');
  return "|" + text + "|\r\n";
}

// The defaults describe a running entry with line detail that does not start a thread's walk.
// Tests override them for hidden, calling or starting entries.
TFaultStackEntry Entry(uint64_t address, TFaultModuleInfo* module, std::string unit,
                       std::string owner, std::string routine, int32_t line, int32_t into,
                       uint32_t thread, uint8_t running = 1, uint8_t isStart = 0,
                       TLocationDetail detail = TLocationDetail::Line) {
  TFaultStackEntry entry;
  entry.address = address;
  entry.module = module;
  entry.unitFile = std::move(unit);
  entry.ownerType = std::move(owner);
  entry.routineName = std::move(routine);
  entry.line = line;
  entry.linesIntoRoutine = into;
  entry.threadId = thread;
  entry.running = running;
  entry.isStart = isStart;
  entry.detail = detail;
  return entry;
}

class CallStackTableTest : public testing::Test {
 protected:
  void SetUp() override {
    program_.fileName = "C:\\app\\Tessalo.exe";
    kernel_.fileName = "C:\\windows\\system32\\kernelbase.dll";
  }
  TFaultModuleInfo program_;
  TFaultModuleInfo kernel_;
  // Each thread is ID, priority, class and a main-thread flag; the flag adds "[Main]" to the
  // heading.
  TReportThreads threads_ = {{10, 0, "", true}, {20, 2, "TWorker", false}};
};

// Widths: Address 16, Module 14 ("kernelbase.dll"), Unit 8, Class 7, Procedure 16, Line 6.
TEST_F(CallStackTableTest, ThreadsUnderTheirHeadings) {
  // The "Hidden" entry has only module detail and is left out. The kernel row has routine detail,
  // so its unit and line cells stay empty.
  TFaultStackList list;
  list.Add(Entry(0x140001000, &program_, "main.cpp", "", "Crash", 12, 2, 10, 1, 1));
  list.Add(Entry(0x7FF000001000, &kernel_, "", "", "RaiseException", 0, 0, 10, 1, 0,
                 TLocationDetail::Routine));
  list.Add(Entry(0x140002000, &program_, "main.cpp", "", "Hidden", 0, 0, 10, 1, 0,
                 TLocationDetail::Module));
  list.Add(Entry(0x140003000, &program_, "main.cpp", "TApp", "Run", 40, 10, 10));
  list.Add(Entry(0x140004000, &program_, "work.cpp", "TWorker", "Execute", 7, 1, 10, 0));
  // Another thread's walk starts at its own instruction pointer: a running thread.
  list.Add(Entry(0x140005000, &program_, "work.cpp", "TWorker", "Loop", 9, 3, 20, 1, 1));
  const std::string table = CallStackTable(&list, 0x140001000, threads_, 3, Texts());
  // Six column widths plus seven bars give 74; the separator's 72 is that minus its two outer
  // bars.
  const std::string dash6 = Dashes(16 + 14 + 8 + 7 + 16 + 6 + 7);
  const std::string sep = "|" + Dashes(72) + "|\r\n";
  // The first walk gets the "*Exception Thread" heading. The same thread's non-running entry comes
  // after a separator under "Calling Thread". Thread 20's starting entry comes after a separator
  // and an empty row under "Running Thread", with its class and no "[Main]". Line cells read
  // line[lines into routine], as in 40[10].
  EXPECT_EQ(
      table,
      "Call Stack Information:\r\n" + dash6 + "\r\n" +
          "|Address         |Module        |Unit    |Class  |Procedure/Method|Line  |\r\n" + dash6 +
          "\r\n" + Spanning("*Exception Thread: ID=10; Priority=0; Class=; [Main]", 72) + sep +
          "|0000000140001000|Tessalo.exe   |main.cpp|       |Crash           |12[2] |\r\n"
          "|00007FF000001000|kernelbase.dll|        |       |RaiseException  |      |\r\n"
          "|0000000140003000|Tessalo.exe   |main.cpp|TApp   |Run             |40[10]|\r\n" +
          sep + Spanning("Calling Thread: ID=10; Priority=0; Class=; [Main]", 72) + sep +
          "|0000000140004000|Tessalo.exe   |work.cpp|TWorker|Execute         |7[1]  |\r\n" + sep +
          Spanning("", 72) + Spanning("Running Thread: ID=20; Priority=2; Class=TWorker", 72) +
          sep + "|0000000140005000|Tessalo.exe   |work.cpp|TWorker|Loop            |9[3]  |\r\n" +
          dash6 + "\r\n\r\n");
}

TEST_F(CallStackTableTest, OptionBitsChooseTheLevelsShown) {
  const TFaultStackEntry routineOnly =
      Entry(1, &program_, "", "", "R", 0, 0, 1, 1, 0, TLocationDetail::Routine);
  const TFaultStackEntry unitOnly =
      Entry(1, &program_, "u.cpp", "", "", 0, 0, 1, 1, 0, TLocationDetail::Unit);
  // An entry with routine detail shows under kShowProcedureOnly but not kShowUnitOnly, and an
  // entry with unit detail the other way round.
  EXPECT_TRUE(IsShownInTable(routineOnly, stack_flags::kShowProcedureOnly));
  EXPECT_FALSE(IsShownInTable(routineOnly, stack_flags::kShowUnitOnly));
  EXPECT_TRUE(IsShownInTable(unitOnly, stack_flags::kShowUnitOnly));
  EXPECT_FALSE(IsShownInTable(unitOnly, stack_flags::kShowProcedureOnly));
  // A line-detail entry shows with no flags set.
  EXPECT_TRUE(IsShownInTable(Entry(1, &program_, "u", "", "r", 3, 1, 1), 0));
  // Module-only entries stay hidden whatever the flags.
  EXPECT_FALSE(IsShownInTable(
      Entry(1, &program_, "", "", "", 0, 0, 1, 1, 0, TLocationDetail::Module), 0xFF));
}

TEST_F(CallStackTableTest, LongHeadingIsCutAtTheTableWidthAndUnknownThreadHasNoPriority) {
  TFaultStackList list;
  list.Add(Entry(0x10, &program_, "a.cpp", "", "F", 1, 0, 0xFFFFFFF0u, 1, 1));
  const std::string table = CallStackTable(&list, 0x10, {}, 0, Texts());
  // Widths 16, 11, 5, 5, 16, 4: 57 + 7 = 64; the heading cell holds 62 characters.
  const std::string heading = "*Exception Thread: ID=0; Priority=??; Class=";
  EXPECT_NE(table.find("|" + heading + std::string(62 - heading.size(), ' ') + "|\r\n"),
            std::string::npos)
      << table;

  // Now the thread is known, and its 80-character class pushes the heading past the 62 characters
  // of the cell.
  TReportThreads threads = {{0xFFFFFFF0u, 1, std::string(80, 'C'), false}};
  const std::string cut = CallStackTable(&list, 0x10, threads, 0, Texts());
  const std::string longHeading =
      "*Exception Thread: ID=0; Priority=1; Class=" + std::string(80, 'C');
  // The heading is cut to the cell instead of widening the table.
  EXPECT_NE(cut.find("|" + longHeading.substr(0, 62) + "|\r\n"), std::string::npos) << cut;
}

TEST_F(CallStackTableTest, NoListGivesAnEmptyTable) {
  // With no list, each column is as wide as its header, and the header is framed by rules with no
  // rows before the closing rule.
  const std::string dash = Dashes(16 + 6 + 4 + 5 + 16 + 4 + 7);
  EXPECT_EQ(CallStackTable(nullptr, 0, {}, 3, Texts()),
            "Call Stack Information:\r\n" + dash +
                "\r\n|Address         |Module|Unit|Class|Procedure/Method|Line|\r\n" + dash +
                "\r\n" + dash + "\r\n\r\n");
}

TEST(ModuleTablesTest, ModulesSortedWithZeroPaddedHandles) {
  TFaultModuleInfo a;
  a.handle = 0x7FF800000000;
  a.fileName = "C:\\windows\\system32\\ntdll.dll";
  a.description = "NT Layer DLL";
  a.version = "10.0.1.2";
  a.fileSize = 123456;
  a.modified = 45658.5;
  TFaultModuleInfo b;
  b.handle = 0x140000000;
  b.fileName = "\\??\\C:\\Tessalo.exe";
  b.fileSize = 7;
  // Seven column widths plus eight bars; Path is 19 wide, the length of C:\windows\system32.
  const std::string dash = Dashes(16 + 11 + 12 + 8 + 6 + 19 + 19 + 8);
  EXPECT_EQ(ModulesTable({&a, &b}, DefaultCustomizedTexts()),
            "Modules Information:\r\n" + dash + "\r\n" +
                "|Handle          |Name       |Description |Version |Size  |Modified           "
                "|Path               |\r\n" +
                dash + "\r\n" +
                "|0000000140000000|Tessalo.exe|            |        |7     |1899-12-30 00:00:00"
                "|C:\\                |\r\n"
                "|00007FF800000000|ntdll.dll  |NT Layer DLL|10.0.1.2|123456|2025-01-01 12:00:00"
                "|C:\\windows\\system32|\r\n" +
                dash + "\r\n\r\n");
}

TEST(ModuleTablesTest, ProcessesSortedWithPriorityNamesAndUnknownThreadCounts) {
  // Each process is ID, path, description, version, priority class, memory and thread count.
  TFaultProcessesList processes = {
      {300, "C:\\windows\\explorer.exe", "", "", 0x8000, 4096, 0},
      {8, "C:\\windows\\system32\\services.exe", "Services", "1.0", 0x20, 10, 12},
  };
  const std::string dash = Dashes(3 + 12 + 11 + 7 + 6 + 12 + 7 + 19 + 9);
  EXPECT_EQ(
      ProcessesTable(processes, DefaultCustomizedTexts()),
      "Processes Information:\r\n" + dash + "\r\n" +
          "|ID |Name        |Description|Version|Memory|Priority    |Threads|Path          "
          "     |\r\n" +
          dash + "\r\n" +
          "|8  |services.exe|Services   |1.0    |10    |Normal      |12     |C:\\windows\\syst"
          "em32|\r\n"
          "|300|explorer.exe|           |       |4096  |Above-Normal|??     |C:\\windows     "
          "    |\r\n" +
          dash + "\r\n\r\n");
  // An omitted table keeps its heading with a rule one longer than the title (22 for the
  // 21-character name), then a blank line.
  EXPECT_EQ(OmittedTableHeading("Processes Information"),
            "Processes Information:\r\n" + Dashes(22) + "\r\n\r\n");
  EXPECT_EQ(PriorityClassName(0x40), "Low");
  EXPECT_EQ(PriorityClassName(0x100), "Real-Time");
  EXPECT_EQ(PriorityClassName(0x4000), "Below-Normal");
  EXPECT_EQ(PriorityClassName(0x80), "High");
  // An unknown priority class value gives an empty name.
  EXPECT_EQ(PriorityClassName(0x1), "");
}

TEST(CpuSectionTest, RegistersInTwoColumnsAndTheDumps) {
  TCpuState cpu;
  cpu.captured = true;
  for (int r = 0; r < rgCount; ++r) {
    // Register r holds 0x1000 + r, so the expected lines show the index order: RAX 0 to RSP 7, R8
    // to R15 at 8 to 15, and RIP at 16 as 0x1010.
    cpu.registers[r] = 0x1000 + r;
  }
  cpu.registers[rgRsp] = 0x22FF00;
  cpu.exceptionAddress = 0x140001000;
  // Stack bytes count up from 0 and code bytes from 0x30, wrapping as uint8_t.
  for (size_t i = 0; i < kStackDumpBytes; ++i) {
    cpu.stackBytes.push_back(static_cast<uint8_t>(i));
  }
  for (size_t i = 0; i < kCodeDumpBytes; ++i) {
    cpu.codeBytes.push_back(static_cast<uint8_t>(i + 0x30));
  }
  const std::string text = CpuSection(cpu, DefaultCustomizedTexts());
  // The left column lists RAX to RIP and the right one R8 to R15. The 45-dash rule matches one
  // two-column line: 5 + 16 + 3 + 5 + 16.
  const std::string head = "Registers:\r\n" + Dashes(45) + "\r\n" +
                           "RAX: 0000000000001000   R8 : 0000000000001008\r\n"
                           "RBX: 0000000000001001   R9 : 0000000000001009\r\n"
                           "RCX: 0000000000001002   R10: 000000000000100A\r\n"
                           "RDX: 0000000000001003   R11: 000000000000100B\r\n"
                           "RSI: 0000000000001004   R12: 000000000000100C\r\n"
                           "RDI: 0000000000001005   R13: 000000000000100D\r\n"
                           "RBP: 0000000000001006   R14: 000000000000100E\r\n"
                           "RSP: 000000000022FF00   R15: 000000000000100F\r\n"
                           "RIP: 0000000000001010\r\n"
                           "\r\n"
                           "Stack:" +
                           std::string(31, ' ') + "Memory Dump:\r\n" + Dashes(34) + "   " +
                           Dashes(83) + "\r\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The stack dump starts at RSP with 8 bytes per line, read as a little-endian 64-bit value. The
  // memory dump starts at the exception address with 16 bytes per line, in hex and as text.
  const std::string firstLine =
      "000000000022FF00: 0706050403020100   0000000140001000: "
      "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  0123456789:;<=>?\r\n";
  EXPECT_EQ(text.substr(head.size(), firstLine.size()), firstLine);
  // The sixteenth lines are at RSP + 0x78 and the exception address + 0xF0. Code byte 240 + 0x30
  // wraps to 0x20, shown as a space in the text column.
  const std::string lastLine =
      "000000000022FF78: 7F7E7D7C7B7A7978   00000001400010F0: "
      "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F   !\"#$%&'()*+,-./\r\n";
  EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
  // The two dumps stand side by side in 16 lines, all of the same length.
  EXPECT_EQ(text.size(), head.size() + 16 * firstLine.size());

  TCpuState unknown;
  const std::string empty = CpuSection(unknown, DefaultCustomizedTexts());
  EXPECT_NE(empty.find("RAX: ????" + std::string(12, ' ') + "   R8 : ????"), std::string::npos);
  EXPECT_TRUE(empty.ends_with(Dashes(83) + "\r\n")) << "no dump without readable memory";
}

TEST(ExceptionIdTest, CrcOverTheFieldsAndTheLocatedRoutinesOfTheFirstThread) {
  TFaultModuleInfo program;
  TFaultStackList list;
  // Thread 5 is the first thread. Entry 2 has only routine detail and entry 4 belongs to thread 6,
  // so neither enters the CRC.
  list.Add(Entry(1, &program, "main.cpp", "", "Crash", 12, 2, 5, 1, 1));
  list.Add(Entry(2, &program, "lib.cpp", "T", "Hidden", 0, 0, 5, 1, 0, TLocationDetail::Routine));
  list.Add(Entry(3, &program, "app.cpp", "TApp", "Run", 40, 10, 5));
  list.Add(Entry(4, &program, "work.cpp", "TW", "Other", 9, 3, 6));
  const std::string id = ExceptionId("a.exe - (A)", "a.exe", "EAccessViolation", list);
  char expected[8];
  // The CRC input is module text, module name and type, then unit, class, routine and lines into
  // routine of each counted entry. That is 2 for Crash and 10 for Run, not their line numbers.
  std::snprintf(expected, sizeof expected, "%04X",
                Crc16Text("a.exe - (A)a.exeEAccessViolationmain.cppCrash2app.cppTAppRun10"));
  EXPECT_EQ(id, expected);
  EXPECT_EQ(id.size(), 4u);
  // Empty inputs with no entries give "0000".
  EXPECT_EQ(ExceptionId("", "", "", TFaultStackList()), "0000");
}

}  // namespace
}  // namespace tessalo

/*
 * Tests how CallStackRows turns a flat list of stack entries into grouped rows for the call-stack
 * view, how ShownRows hides the entries of folded groups, how ModuleImage picks an icon from a
 * file extension, and the fixed-size source-line request record with its mailslot name. The
 * fixture fills a TFaultStackList through Add, then renders it with fixed thread descriptions, the
 * start address 0x1000 and both show-only flags. Each test's expected rows therefore follow only
 * from which entries it adds.
 */
#include "crash/dialogs/call_stack_rows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "crash/dialogs/source_line_request.h"
#include "crash/modules/fault_module_info.h"

namespace tessalo {
namespace {

class CallStackRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.fileName = "C:\\App\\Tessalo.exe";
    library_.fileName = "C:\\Windows\\System32\\kernel32.dll";
    package_.fileName = "C:\\App\\rtl.Bpl";
  }

  // Every entry gets the same unit and routine; a nonzero line also sets linesIntoRoutine to 3,
  // which shows in brackets after the line, so 42 becomes "42[3]".
  void Add(uint32_t thread, uint8_t running, uint8_t isStart, uint64_t address,
           TLocationDetail detail, TFaultModuleInfo* module, int line = 0) {
    TFaultStackEntry entry;
    entry.threadId = thread;
    entry.running = running;
    entry.isStart = isStart;
    entry.address = address;
    entry.detail = detail;
    entry.module = module;
    entry.unitFile = "unit.cpp";
    entry.routineName = "Run";
    entry.line = line;
    entry.linesIntoRoutine = line ? 3 : 0;
    list_.Add(entry);
  }

  std::vector<TStackRow> Rows() {
    // Thread 7 carries the class TWorker; thread 1 has no class and its last field set, and its
    // heading shows [Main].
    TReportThreads threads = {{7, 0, "TWorker", false}, {1, 0, "", true}};
    return CallStackRows(list_, 0x1000, threads,
                         stack_flags::kShowProcedureOnly | stack_flags::kShowUnitOnly,
                         DefaultCustomizedTexts());
  }

  // The three modules end in .exe, .dll and .Bpl, so each image kind can be checked; the
  // mixed-case .Bpl must still map to Bpl.
  TFaultModuleInfo program_, library_, package_;
  TFaultStackList list_;
};

TEST_F(CallStackRowsTest, GroupsEntriesUnderTheirThreadsHeadings) {
  Add(1, 1, 1, 0x1000, TLocationDetail::Line, &program_, 42);  // exception thread
  Add(1, 1, 0, 0x1100, TLocationDetail::Unit, &program_);      // hidden: unit of the exe
  Add(1, 1, 0, 0x1200, TLocationDetail::Routine, &library_);
  Add(7, 1, 1, 0x2000, TLocationDetail::Routine, &package_);  // another running thread
  Add(7, 0, 1, 0x3000, TLocationDetail::Unit, &library_);     // its creation stack
  Add(9, 1, 1, 0x4000, TLocationDetail::None, &library_);     // no row shows: no group

  // Between the exception thread's group and the next group comes an Empty row that belongs to the
  // following group, and thread 7's running and creation stacks form two separate groups.
  std::vector<TStackRow> rows = Rows();
  struct Expected {
    TRowKind kind;
    int group;
    const char* text;
    TRowImage image;
  } expected[] = {
      {TRowKind::Group, 0, "Exception Thread: ID=1; Priority=0; [Main]", TRowImage::None},
      {TRowKind::Entry, 0, "", TRowImage::Pas},
      {TRowKind::Entry, 0, "", TRowImage::Dll},
      {TRowKind::Empty, 1, "", TRowImage::None},
      {TRowKind::Group, 1, "Running Thread: ID=7; Priority=0; Class=TWorker", TRowImage::None},
      {TRowKind::Entry, 1, "", TRowImage::Bpl},
      {TRowKind::Group, 2, "Calling Thread: ID=7; Priority=0; Class=TWorker", TRowImage::None},
      {TRowKind::Entry, 2, "", TRowImage::Dll},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].group, expected[i].group);
    EXPECT_EQ(rows[i].text, expected[i].text);
    EXPECT_EQ(rows[i].image, expected[i].image);
  }
  EXPECT_EQ(rows[0].groupKind, TGroupKind::StartStack);
  EXPECT_EQ(rows[4].groupKind, TGroupKind::Running);
  EXPECT_EQ(rows[6].groupKind, TGroupKind::Creation);
  // The cells are the address as 16 hex digits, the module's file name without its folder, the
  // unit, an empty column, the routine, and the line with its offset.
  EXPECT_EQ(rows[1].cells, (std::array<std::string, 6>{"0000000000001000", "Tessalo.exe",
                                                       "unit.cpp", "", "Run", "42[3]"}));

  // Folding groups 0 and 2 hides their entry rows but keeps the headings and group 1's Empty row,
  // which leaves 0, 3, 4, 5, 6; an empty fold list hides nothing.
  std::vector<bool> folded = {true, false, true};
  EXPECT_EQ(ShownRows(rows, folded), (std::vector<size_t>{0, 3, 4, 5, 6}));
  EXPECT_EQ(ShownRows(rows, {}).size(), rows.size());
}

// Case is ignored (.EXE gives Vcl), and only the last path part counts: a folder named a.exe does
// not make an extensionless file an exe, which falls back to Dll.
TEST(ModuleImage, FollowsTheFileExtension) {
  EXPECT_EQ(ModuleImage("C:\\a\\x.EXE"), TRowImage::Vcl);
  EXPECT_EQ(ModuleImage("x.bpl"), TRowImage::Bpl);
  EXPECT_EQ(ModuleImage("x.dpl"), TRowImage::Bpl);
  EXPECT_EQ(ModuleImage("x.dll"), TRowImage::Dll);
  EXPECT_EQ(ModuleImage("C:\\a.exe\\noextension"), TRowImage::Dll);
}

// The record is 376 bytes, with NUL-terminated text at 90, 180 and 270; the 120-character routine
// is cut to 89 characters, and "120[7]" is split into little-endian int32 values 120 at 360 and 7
// at 364, followed by the date as a double at 368.
TEST(SourceLineRequest, LaysOutTheFixedRecord) {
  std::string longRoutine(120, 'r');
  std::vector<uint8_t> record =
      SourceLineRequest("main.cpp", "TForm", longRoutine, "120[7]", 45000.5);
  ASSERT_EQ(record.size(), 376u);
  EXPECT_EQ(record[0], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[90]), "main.cpp");
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[180]), "TForm");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[270])), std::string(89, 'r'));
  auto int32At = [&](size_t at) {
    return static_cast<int32_t>(record[at] | record[at + 1] << 8 | record[at + 2] << 16 |
                                uint32_t{record[at + 3]} << 24);
  };
  EXPECT_EQ(int32At(360), 120);
  EXPECT_EQ(int32At(364), 7);
  double date = 0;
  std::memcpy(&date, &record[368], 8);
  EXPECT_EQ(date, 45000.5);

  // A line text without a bracketed offset stores -1 in the offset field.
  std::vector<uint8_t> noOffset = SourceLineRequest("u", "", "p", "15", 0);
  EXPECT_EQ(static_cast<int32_t>(noOffset[364] | noOffset[365] << 8 | noOffset[366] << 16 |
                                 uint32_t{noOffset[367]} << 24),
            -1);
  // The mailslot name is the fixed prefix followed by the decimal number passed in.
  EXPECT_EQ(SourceLineMailslot(4321), "\\\\.\\mailslot\\Faultlog4321");
}

}  // namespace
}  // namespace tessalo

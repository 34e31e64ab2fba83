// Walks of real stacks under Wine, in this program, which carries its own debug data:
// the rows must name the chain of calls that led to a known point, with the lines that
// addr2line reads from the DWARF of the unstripped program (a reference made at build
// time, see call_site_reference.py).
#include "crash/stack/win32/thread_stacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crash/modules/win32/fault_modules_list.h"
#include "framework/handles.h"
#include "stack_chain.h"

namespace tessalo {
namespace {

using test::TChainRun;

struct TReferenceLine {
  std::string function;
  int32_t line = 0;
};

std::map<uint64_t, TReferenceLine> ReadReference() {
  std::map<uint64_t, TReferenceLine> lines;
  std::ifstream in(TESSALO_CALL_SITE_REFERENCE);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    std::string rva, function, file, line;
    std::getline(fields, rva, '\t');
    std::getline(fields, function, '\t');
    std::getline(fields, file, '\t');
    std::getline(fields, line, '\t');
    lines[std::stoull(rva, nullptr, 16)] = {function, std::stoi(line)};
  }
  return lines;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string FileNameOf(const TFaultModuleInfo* module) {
  if (module == nullptr) {
    return "?";
  }
  return Lower(module->fileName.substr(module->fileName.find_last_of("\\/") + 1));
}

bool IsOurs(const CodeLocation& entry) {
  return entry.module != nullptr &&
         entry.module->handle == reinterpret_cast<uint64_t>(GetModuleHandleW(nullptr));
}

std::string Describe(const TFaultStackList& list) {
  std::ostringstream text;
  for (const TFaultStackEntry& entry : list) {
    text << (IsVisible(entry) ? "  " : "  (hidden) ") << std::hex << entry.address << std::dec
         << " " << FileNameOf(entry.module) << " " << entry.routineName << ":" << entry.line << "["
         << entry.linesIntoRoutine << "]\n";
  }
  return text.str();
}

// The routines of the shown rows, a routine named once for consecutive rows.
std::vector<std::string> ShownRoutines(const TFaultStackList& list, bool oursOnly = false) {
  std::vector<std::string> routines;
  for (const TFaultStackEntry& entry : list) {
    if (oursOnly && !IsOurs(entry)) {
      continue;
    }
    if (IsVisible(entry) && (routines.empty() || routines.back() != entry.routineName)) {
      routines.push_back(entry.routineName);
    }
  }
  return routines;
}

// Every shown row of this program has the routine and line that addr2line gives for
// its address: the call instruction, the routine's start, or the start address.
void ExpectLinesOfAddr2line(const TFaultStackList& list) {
  static const std::map<uint64_t, TReferenceLine> reference = ReadReference();
  ASSERT_FALSE(reference.empty());
  const uint64_t base = reinterpret_cast<uint64_t>(GetModuleHandleW(nullptr));
  for (const TFaultStackEntry& entry : list) {
    if (!IsVisible(entry) || !IsOurs(entry)) {
      continue;
    }
    auto found = reference.find(entry.address - base);
    if (found == reference.end()) {
      continue;  // a routine outside the chain
    }
    EXPECT_EQ(entry.routineName, found->second.function) << std::hex << entry.address;
    EXPECT_EQ(entry.line, found->second.line)
        << entry.routineName << " at " << std::hex << entry.address;
  }
}

// The routines of the shown rows after the last one of this program, in system
// libraries, a routine named once for consecutive rows.
std::vector<std::string> SystemRoutinesAtTheBottom(const TFaultStackList& list) {
  std::vector<std::string> routines;
  for (const TFaultStackEntry& entry : list) {
    if (!IsVisible(entry)) {
      continue;
    }
    const std::string routine = FileNameOf(entry.module) + "!" + entry.routineName;
    if (IsOurs(entry)) {
      routines.clear();
    } else if (routines.empty() || routines.back() != routine) {
      routines.push_back(routine);
    }
  }
  return routines;
}

TEST(ThreadStacksTest, ACapturedContextShowsTheChainOfCallsThatLedThere) {
  TFaultStackList list;
  TChainRun run;
  run.probe = [&list](const CONTEXT& context) {
    WalkContext(list, FaultModules(), context, GetCurrentThreadId());
  };
  test::RunThread(test::ChainThread, &run);
  ASSERT_FALSE(list.Empty());
  EXPECT_EQ(list[0].isStart, 1);
  EXPECT_EQ(list[0].routineName, "ChainInner") << Describe(list);

  EXPECT_EQ(ShownRoutines(list, true),
            (std::vector<std::string>{"ChainInner", "ChainMiddle", "ChainOuter", "ChainThread"}))
      << Describe(list);
  ExpectLinesOfAddr2line(list);
  // The thread's start in Wine's kernel32 and ntdll, named by their exports.
  EXPECT_EQ(SystemRoutinesAtTheBottom(list),
            (std::vector<std::string>{"kernel32.dll!BaseThreadInitThunk",
                                      "ntdll.dll!RtlUserThreadStart"}))
      << Describe(list);
}

TEST(ThreadStacksTest, AStaleReturnAddressBetweenTwoFramesIsHidden) {
  TFaultStackList list;
  TChainRun run;
  run.probe = [&list](const CONTEXT& context) {
    WalkContext(list, FaultModules(), context, GetCurrentThreadId());
  };
  test::RunThread(test::ChainThread, &run);
  // ChainMiddle's frame holds a return address into ChainLeftover, left from its call.
  auto leftover = std::find_if(list.begin(), list.end(), [](const TFaultStackEntry& entry) {
    return entry.routineName == "ChainLeftover";
  });
  ASSERT_NE(leftover, list.end()) << "the scan finds the stale value\n" << Describe(list);
  EXPECT_FALSE(IsVisible(*leftover)) << Describe(list);
}

TEST(ThreadStacksTest, ACallThroughAnImportStubShowsTheImportedRoutineBeforeItsCaller) {
  TFaultStackList list;
  TChainRun run;
  run.throughStub = true;
  run.probe = [&list](const CONTEXT& context) {
    WalkContext(list, FaultModules(), context, GetCurrentThreadId());
  };
  test::RunThread(test::ChainThread, &run);
  EXPECT_EQ(ShownRoutines(list, true),
            (std::vector<std::string>{"ChainResourceType", "ChainThroughStub", "ChainMiddle",
                                      "ChainOuter", "ChainThread"}))
      << Describe(list);
  // The stub leads where the import table points: the routine's start in Wine's library.
  const auto imported = reinterpret_cast<uint64_t>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "EnumResourceTypesW"));
  const TFaultStackEntry* before = nullptr;
  for (const TFaultStackEntry& entry : list) {
    if (!IsVisible(entry)) {
      continue;
    }
    if (entry.routineName == "ChainThroughStub") {
      break;
    }
    before = &entry;
  }
  ASSERT_NE(before, nullptr) << Describe(list);
  EXPECT_EQ(before->routineName, "EnumResourceTypesW") << Describe(list);
  EXPECT_EQ(before->address, imported) << Describe(list);
  ExpectLinesOfAddr2line(list);
}

const TChainRun* gRaisingRun = nullptr;

LONG CALLBACK ShowChainException(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode != test::kChainException ||
      gRaisingRun == nullptr) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  gRaisingRun->probe(*exception->ContextRecord);
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST(ThreadStacksTest, ARaisedExceptionShowsRaiseExceptionInKernelbase) {
  TFaultStackList list;
  TChainRun run;
  run.raise = true;
  run.probe = [&list](const CONTEXT& context) {
    WalkContext(list, FaultModules(), context, GetCurrentThreadId());
  };
  gRaisingRun = &run;
  void* handler = AddVectoredExceptionHandler(1, ShowChainException);
  test::RunThread(test::ChainThread, &run);
  RemoveVectoredExceptionHandler(handler);
  gRaisingRun = nullptr;

  ASSERT_FALSE(list.Empty());
  EXPECT_EQ(list[0].isStart, 1);
  EXPECT_EQ(FileNameOf(list[0].module), "kernelbase.dll") << Describe(list);
  EXPECT_EQ(list[0].routineName, "RaiseException") << Describe(list);
  EXPECT_EQ(list[0].detail, TLocationDetail::Routine);
  std::vector<std::string> routines = ShownRoutines(list);
  routines.resize(std::min<size_t>(routines.size(), 5));
  EXPECT_EQ(routines, (std::vector<std::string>{"RaiseException", "ChainRaise", "ChainMiddle",
                                                "ChainOuter", "ChainThread"}))
      << Describe(list);
  ExpectLinesOfAddr2line(list);
}

// Another thread, stopped in its probe while its stack is walked from outside.
class TWaitingThread {
 public:
  // The thread's probe calls Wait().
  void Wait() {
    SetEvent(ready_.Get());
    WaitForSingleObject(release_.Get(), INFINITE);
  }
  // Starts the thread, walks it once it waits, then lets it end.
  bool Walk(LPTHREAD_START_ROUTINE start, void* parameter, TFaultStackList& list, DWORD& threadId) {
    UniqueHandle thread(CreateThread(nullptr, 0, start, parameter, 0, &threadId));
    if (!thread || WaitForSingleObject(ready_.Get(), 10000) != WAIT_OBJECT_0) {
      return false;
    }
    const bool walked = WalkSuspendedThread(list, FaultModules(), threadId);
    SetEvent(release_.Get());
    WaitForSingleObject(thread.Get(), INFINITE);
    return walked;
  }

 private:
  UniqueHandle ready_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

TEST(ThreadStacksTest, AnotherThreadsContextShowsItsChainWhileItWaits) {
  TWaitingThread waiting;
  TChainRun run;
  run.probe = [&](const CONTEXT&) { waiting.Wait(); };
  DWORD threadId = 0;
  TFaultStackList list;
  ASSERT_TRUE(waiting.Walk(test::ChainThread, &run, list, threadId));

  // Above the probe's own frames (the waiting lambda), the chain that led to it.
  std::vector<std::string> routines = ShownRoutines(list, true);
  const std::vector<std::string> chain = {"ChainInner", "ChainMiddle", "ChainOuter", "ChainThread"};
  ASSERT_GE(routines.size(), chain.size()) << Describe(list);
  EXPECT_EQ(std::vector<std::string>(routines.end() - chain.size(), routines.end()), chain)
      << Describe(list);
  ExpectLinesOfAddr2line(list);
  EXPECT_EQ(SystemRoutinesAtTheBottom(list),
            (std::vector<std::string>{"kernel32.dll!BaseThreadInitThunk",
                                      "ntdll.dll!RtlUserThreadStart"}))
      << Describe(list);
}

TEST(ThreadStacksTest, AThreadWhoseStackIsDeeperThan100KbIsCut) {
  TWaitingThread waiting;
  test::TDeepProbe wait = [&] { waiting.Wait(); };
  DWORD threadId = 0;
  TFaultStackList list;
  ASSERT_TRUE(waiting.Walk(test::DeepThread, &wait, list, threadId));

  int recursions = 0;
  for (const TFaultStackEntry& entry : list) {
    EXPECT_EQ(entry.threadId, threadId);
    recursions += entry.routineName == "DeepRecursion";
    EXPECT_NE(entry.routineName, "DeepThread") << "the thread's start lies beyond 100 KB";
    EXPECT_NE(entry.routineName, "BaseThreadInitThunk");
  }
  // About 1 KB per level: the first 100 KB hold some 90 of the 200 levels.
  EXPECT_GT(recursions, 2 * 80);
  EXPECT_LT(recursions, 2 * 110);
  std::vector<std::string> routines = ShownRoutines(list);
  EXPECT_NE(std::find(routines.begin(), routines.end(), "DeepRecursion"), routines.end())
      << Describe(list);
}

TEST(ThreadStacksTest, NeitherTheCallerNorAMissingThreadIsWalked) {
  TFaultStackList list;
  EXPECT_FALSE(WalkSuspendedThread(list, FaultModules(), GetCurrentThreadId()));
  EXPECT_FALSE(WalkSuspendedThread(list, FaultModules(), 0xFFFFFFF0));
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace tessalo

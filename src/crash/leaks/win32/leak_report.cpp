#include "crash/leaks/win32/leak_report.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/leaks/leak_stacks.h"
#include "crash/leaks/leak_switches.h"
#include "crash/leaks/unwind_frames.h"
#include "crash/leaks/win32/leak_handover.h"
#include "crash/options/option_flags.h"
#include "crash/report/win32/report_builder.h"
#include "crash/report/win32/system_facts.h"
#include "crash/stack/win32/process_memory.h"

namespace tessalo::leaks {
namespace {

constexpr size_t kMaxLeakType = 64;

// Allocations that our run-time and framework make once and keep to the end. None is
// known: the C++ run-time's own ones happen before detection starts or are freed by
// the static destructors that run before the report.
const std::vector<TKnownAllocation>& KnownOneTimeAllocations() {
  static const std::vector<TKnownAllocation> known;
  return known;
}

// The class whose windows leave per-window blocks behind; ours leave none.
constexpr char kFormClass[] = "";

// Runs one phase; a failure is named and ends the report.
template <typename Phase>
bool RunPhase(const char* name, Phase phase) {
  try {
    phase();
    return true;
  } catch (const std::exception&) {
  } catch (...) {
  }
  const std::string text = std::string("Error in Leaks \"") + name + "\" section.";
  OutputDebugStringA(text.c_str());
  MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  return false;
}

std::optional<TUnwindData> UnwindDataAt(uint64_t address) {
  DWORD64 base = 0;
  const RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(address, &base, nullptr);
  if (entry == nullptr || base == 0) {
    return std::nullopt;
  }
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  return TUnwindData{std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(base),
                                              nt->OptionalHeader.SizeOfImage),
                     entry->UnwindData};
}

// The copy of the caller's stack is walked frame by frame with the routines' unwind
// data, so that values left over from earlier calls are not taken for callers. Where
// that finds nothing, any value in the copy that follows a call counts; the chain of
// saved frame pointers comes last, as GCC's 64-bit Windows frames keep their frame
// pointer at an offset of their own choosing and the chain skips frames.
std::vector<uint64_t> StackOf(const TBlockHeader& block, TStackMemory& memory,
                              TModuleDirectory& modules) {
  const auto isReturn = [&](uint64_t value) {
    return value != 0 && !CallAddresses(&value, 1, memory, modules).empty();
  };
  const std::vector<uint64_t> returns =
      ReturnAddressesOf(block.firstStack, kStackSlots, UnwindDataAt, isReturn);
  std::vector<uint64_t> stack = CallAddresses(returns.data(), returns.size(), memory, modules);
  if (stack.empty()) {
    stack = CallAddresses(block.firstStack, kStackSlots, memory, modules);
  }
  if (stack.empty()) {
    stack = CallAddresses(block.secondStack, kStackSlots, memory, modules);
  }
  return stack;
}

}  // namespace

std::vector<TLeak> LeaksOfBlocks(const std::vector<TBlockHeader*>& blocks, uint8_t flags,
                                 TFaultModulesList& modules) {
  TProcessMemory memory;
  const TTypeInfoVtables vtables = RunTimeTypeInfoVtables();
  std::vector<TLeak> leaks;
  leaks.reserve(blocks.size());
  for (TBlockHeader* block : blocks) {
    TLeak leak;
    leak.blockAddress = reinterpret_cast<uint64_t>(UserOf(block));
    leak.size = block->size;
    leak.typeName = ObjectClassName(leak.blockAddress, leak.size, memory, modules, vtables);
    leak.stack = StackOf(*block, memory, modules);
    if (leak.IsObject() && !leak.stack.empty()) {
      // The object's constructor is called right after the allocation returns.
      uint64_t returnAddress = 0;
      for (const uint64_t slot : block->firstStack) {
        if (slot != 0 && !CallAddresses(&slot, 1, memory, modules).empty()) {
          returnAddress = slot;
          break;
        }
      }
      leak.childAnchor[0] = NextCallAfter(returnAddress, memory);
      leak.childAnchor[1] = leak.stack.size() > 1 ? leak.stack[1] : 0;
    }
    leaks.push_back(std::move(leak));
  }
  if ((flags & leak_flags::kHideKnownAllocations) != 0) {
    DropKnownAllocations(leaks, KnownOneTimeAllocations(), kFormClass);
  }
  KeepFirstLeaks(leaks);
  MergeEqualLeaks(leaks);
  if ((flags & leak_flags::kMergeChildLeaks) != 0) {
    MergeChildLeaks(leaks);
  }
  return leaks;
}

void AddLeakEntries(const std::vector<TLeak>& leaks, TFaultModulesList& modules,
                    TFaultStackList& stack, TLeakTotals& totals) {
  std::vector<TLeak> reported;
  for (const TLeak& leak : leaks) {
    std::vector<TFaultStackEntry> entries;
    for (const uint64_t address : leak.stack) {
      TFaultStackEntry entry;
      LocateAddress(modules, address, 0, entry, 1, entries.empty() ? 1 : 0);
      if (entry.detail < TLocationDetail::Routine || entry.detail > TLocationDetail::Line) {
        continue;
      }
      if (entries.empty() && entry.detail != TLocationDetail::Line) {
        break;  // a leak that starts without a line is not shown
      }
      entry.isLeak = true;
      entry.leakType = leak.IsObject() ? leak.typeName.substr(0, kMaxLeakType) : "Data";
      entry.leakSize = static_cast<uint32_t>(leak.size);
      entry.leakCount = leak.count;
      entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
      continue;
    }
    for (TFaultStackEntry& entry : entries) {
      if (!stack.Add(std::move(entry))) {
        break;
      }
    }
    reported.push_back(leak);
  }
  totals = TotalsOf(reported);
}

std::vector<uint64_t> ReportLeaks(TAllocatedBlocks& blocks, uint8_t flags, HMODULE module) {
  TProcessMemory memory;
  std::vector<TBlockHeader*> leaked;
  std::vector<uint64_t> freed;
  if (!RunPhase("Lock AllocatedList_Lock", [&] { blocks.LockAll(); })) {
    return freed;
  }
  leaked = blocks.Blocks();
  if (!leaked.empty() &&
      memory.ReadableBytes(reinterpret_cast<uint64_t>(leaked.front()), kHeaderSize) < kHeaderSize) {
    if (IsDebuggerPresent()) {
      MessageBoxA(nullptr,
                  "The program contains memory leaks that cannot be shown: another memory "
                  "manager has already freed them. Use a memory manager that keeps them.",
                  "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
    blocks.UnlockAll();
    return freed;
  }

  TFaultModulesList modules;
  TLeakReport report;
  {
    std::vector<TLeak> leaks;
    TLeakTotals totals;
    bool ok = RunPhase("PurgeInvalidLeaks", [&] { leaks = LeaksOfBlocks(leaked, flags, modules); });
    ok = ok && RunPhase("HandleAnyLeak", [&] {
           AddLeakEntries(leaks, modules, report.stack, totals);
           if (totals.size == 0) {
             return;
           }
           char path[MAX_PATH] = {};
           GetModuleFileNameA(module, path, MAX_PATH);
           report.modulePath = path;
           if (TFaultModuleInfo* info = modules.RegisterModule(module, true);
               info != nullptr && info->options) {
             report.options = info->options->Data();
           }
           report.options.reportParts &= static_cast<uint8_t>(~report_parts::kAssemblerAndCpu);
           const TCustomizedTexts& texts = report.options.texts;
           report.message = texts[105] + ": " + texts[108] + "=" + std::to_string(totals.size) +
                            " - " + texts[109] + "=" + std::to_string(totals.count);
           report.address = totals.commonAddress;

           TReportRequest request;
           request.exceptionAddress = report.address;
           request.threadId = GetCurrentThreadId();
           request.typeName = report.typeName;
           request.message = report.message;
           FILETIME created{}, exited{}, kernel{}, user{};
           GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
           FILETIME localCreated{};
           SYSTEMTIME start{};
           FileTimeToLocalFileTime(&created, &localCreated);
           FileTimeToSystemTime(&localCreated, &start);
           request.startTime = ReportTimeOf(start);
           FILETIME now{};
           GetSystemTimeAsFileTime(&now);
           const auto ticks = [](const FILETIME& time) {
             return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
           };
           request.upSeconds = (ticks(now) - ticks(created)) / 10000000;
           const TReportInput input = GatherReport(request, report.options, modules, report.stack);
           report.text = BuildReportText(input, report.options);
         });
    (void)ok;
  }
  // The report no longer needs the blocks: the reporter may free what it allocated
  // before, in this thread or any other, while it shows and sends the report.
  blocks.UnlockAll();
  if (!report.text.empty()) {
    RunPhase("HandleAnyLeak", [&] { HandOverLeakReport(report); });
  }

  if ((flags & leak_flags::kFreeLeakedBlocks) != 0 &&
      RunPhase("Lock AllocatedList_Lock", [&] { blocks.LockAll(); })) {
    RunPhase("FreeAllLeaks", [&] {
      // Blocks freed while the report was handled have left the lists.
      leaked = blocks.Blocks();
      freed.reserve(leaked.size());
      for (TBlockHeader* block : leaked) {
        freed.push_back(reinterpret_cast<uint64_t>(UserOf(block)));
        block->state = bsFreed;
        std::free(UnderlyingOf(block));
      }
      blocks.ForgetAll();
      std::sort(freed.begin(), freed.end());
    });
    blocks.UnlockAll();
  }
  return freed;
}

}  // namespace tessalo::leaks

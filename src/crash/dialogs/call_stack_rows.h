#pragma once
// The rows of the detailed dialog's call stack list: a group row per thread heading of the
// report (foldable), the entries under it, and an empty row before each running stack's
// group except the first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crash/options/customized_texts.h"
#include "crash/report/report_threads.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

enum class TRowImage { None, Pas, Vcl, Bpl, Dll };

// A group's text colour: the stack that starts at its start address (the exception
// thread's, a leak's), another running stack, a creation stack.
enum class TGroupKind { StartStack, Running, Creation };

enum class TRowKind { Group, Empty, Entry };

struct TStackRow {
  TRowKind kind = TRowKind::Entry;
  int group = -1;    // the group it belongs to; a group row's own number
  std::string text;  // a group row's heading
  TGroupKind groupKind = TGroupKind::Running;
  std::array<std::string, 6> cells;  // address, module, unit, class, procedure, line
  TRowImage image = TRowImage::None;
  uint64_t address = 0;
  double buildDate = 0;  // of the module that holds the address; 0 unknown
};

std::vector<TStackRow> CallStackRows(const TFaultStackList& list, uint64_t exceptionAddress,
                                     const TReportThreads& threads, uint8_t stackFlags,
                                     const TCustomizedTexts& texts);

// The image of a module by its file name's extension.
TRowImage ModuleImage(std::string_view fileName);

// The rows that show while the groups in `folded` are folded (group rows always show).
std::vector<size_t> ShownRows(const std::vector<TStackRow>& rows, const std::vector<bool>& folded);

}  // namespace tessalo

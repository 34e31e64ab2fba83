#pragma once
// The four hex digits that tell repeated failures apart: a CRC-16 over where and what.

#include <string>
#include <string_view>

#include "crash/stack/fault_stack_list.h"

namespace tessalo {

// Over the program's name field, the module name and type of the exception, and the
// located routines of the first entry's thread.
std::string ExceptionId(std::string_view nameField, std::string_view moduleField,
                        std::string_view typeField, const TFaultStackList& list);

}  // namespace tessalo

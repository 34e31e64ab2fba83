#pragma once
// The reporter's options of the module that asks for them.

#include <stdexcept>

#include "crash/options/fault_module_options_ex.h"

namespace tessalo {

// A failed assertion of the reporter: a programming error of the module that made it.
class EFaultAssertion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The options of the module whose code calls this; throws EFaultAssertion when that
// module carries no reporter data of its own.
TFaultModuleOptionsEx& CurrentFaultlogOptions();

// The same for the module that holds a code address.
TFaultModuleOptionsEx& FaultlogOptionsOfCode(const void* code);

}  // namespace tessalo

#pragma once
// Environment references resolved from the process's own environment block, which is
// where the reporter publishes its variables (the C library keeps a copy of its own
// that does not see them).

#include "crash/options/environment_references.h"

namespace tessalo {

TEnvironmentSource Win32Environment();

}  // namespace tessalo

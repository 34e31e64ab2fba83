#pragma once
// Gathering the processes list.

#include "crash/modules/fault_processes_list.h"

namespace tessalo {

// Every process that can be opened for query and read, sorted by process id; the others
// are left out.
TFaultProcessesList ReadProcesses();

}  // namespace tessalo

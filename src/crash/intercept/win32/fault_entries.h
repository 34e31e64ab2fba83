#pragma once
// The ways an exception reaches the reporter: the framework's handler of errors that
// escape event handlers, the top-level filter for faults of any thread, std::terminate,
// and the exported ExceptionManager for other modules of the process.

#include <windows.h>

#include <exception>

#include "crash/intercept/win32/fault_info.h"

namespace tessalo {

// The exception being handled in the calling thread (inside a catch block), described
// from its type and the capture of its raise. `error` gives the message.
TFaultInfo DescribeCurrentException(const std::exception* error);

// The framework's replacement handler: shows the framework's own message only when the
// reporter leaves the exception to it.
void FrameworkExceptionHandler(const std::exception& error);

// Installs the top-level filter, the terminate handler and the thread that takes over
// the report of a stack overflow; Remove undoes all three.
void InstallFaultEntries();

// Keeps room at the end of the calling thread's stack for the platform's dispatch of a
// stack overflow: without it, a processor with a large register state leaves too little
// for the dispatch to reach the filter at all.
void ReserveOverflowStack();
void RemoveFaultEntries();

}  // namespace tessalo

// For other modules of the process, called inside their catch block: `exception` is a
// std::exception or null, `mode` 0 by program kind, 1 dialog, 2 web page. True lets the
// caller's standard handling run as well.
extern "C" __declspec(dllexport) BOOL
    ExceptionManager(const void* exception, const void* address, int mode, HMODULE module);

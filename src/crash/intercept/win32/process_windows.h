#pragma once
// What the handling asks of the machine and of this process's windows.

#include <windows.h>

#include <string>

namespace tessalo {

// The first visible window of the thread that no other window owns; null when none.
HWND MainWindowOfThread(DWORD threadId);

// Empty when the system does not tell it.
std::string ComputerName();

}  // namespace tessalo

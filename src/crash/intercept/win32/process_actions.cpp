/*
 * Both actions end this process with exit code 1. The restart first launches a new copy with the
 * same command line and start-up information.
 */
#include "crash/intercept/win32/process_actions.h"

#include <windows.h>

#include <string>

namespace tessalo {

void TerminateWithCode1() {
  // Nothing more of the program runs: its state is what failed.
  TerminateProcess(GetCurrentProcess(), 1);
  ExitProcess(1);
}

void RestartProgram(const std::string& startFolder) {
  STARTUPINFOA startup{sizeof startup};
  GetStartupInfoA(&startup);
  // The command line is copied because CreateProcessA may write into its command-line buffer.
  std::string commandLine = GetCommandLineA();
  PROCESS_INFORMATION process{};
  constexpr DWORD kCreationFlags = CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS;
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, kCreationFlags, nullptr,
                     startFolder.empty() ? nullptr : startFolder.c_str(), &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  TerminateWithCode1();
}

}  // namespace tessalo

#pragma once
// The threads the reporter knows, with the stack of the thread that started each one
// (its creation stack), kept by redirecting the program's CreateThread, ResumeThread and
// ExitThread imports.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tessalo {

inline constexpr int32_t kPriorityNotRead = INT32_MIN;

struct TFaultThreadRecord {
  DWORD id = 0;
  int32_t priority = kPriorityNotRead;
  uint64_t stackTop = 0;  // known once the thread runs
  const void* startRoutine = nullptr;
  const void* parameter = nullptr;
  DWORD creatorId = 0;
  std::vector<uint8_t> creationStack;  // the creator's stack when it let the thread run
  bool started = false;
};

// A copy of the known threads, for one report.
std::vector<TFaultThreadRecord> ThreadsSnapshot();

// The main thread is entered at once.
void InstallThreadHooks();
void RemoveThreadHooks();

}  // namespace tessalo

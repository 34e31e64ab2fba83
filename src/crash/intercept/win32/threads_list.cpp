#include "crash/intercept/win32/threads_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "crash/hooking/win32/import_patches.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/stack/stack_walk.h"

namespace tessalo {
namespace {

using TCreateThread = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID,
                                      DWORD, LPDWORD);
using TResumeThread = DWORD(WINAPI*)(HANDLE);
using TExitThread = void(WINAPI*)(DWORD);

SRWLOCK threadsLock = SRWLOCK_INIT;
std::vector<TFaultThreadRecord>* threads = nullptr;
hooking::TImportPatches* patches = nullptr;
void* realCreateThread = nullptr;
void* realResumeThread = nullptr;
void* realExitThread = nullptr;

struct TStartThunk {
  LPTHREAD_START_ROUTINE start;
  void* parameter;
};

uint64_t StackTopOfThisThread() {
  return reinterpret_cast<uint64_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
}

// The calling thread's stack from about here up, at most what a walk reads.
std::vector<uint8_t> CopyOfThisStack() {
  volatile uint8_t here = 0;
  // Slot-aligned, as the walk reads the copy in 8-byte slots.
  const auto from = reinterpret_cast<uint64_t>(&here) & ~uint64_t{7};
  const uint64_t top = StackTopOfThisThread();
  const size_t size = static_cast<size_t>(std::min<uint64_t>(top - from, kMaxScannedStack));
  std::vector<uint8_t> copy(size);
  std::memcpy(copy.data(), reinterpret_cast<const void*>(from), size);
  return copy;
}

template <typename Change>
void ChangeRecord(DWORD id, Change change) {
  AcquireSRWLockExclusive(&threadsLock);
  if (threads != nullptr) {
    auto record = std::find_if(threads->begin(), threads->end(),
                               [id](const TFaultThreadRecord& r) { return r.id == id; });
    if (record != threads->end()) {
      change(*record);
    }
  }
  ReleaseSRWLockExclusive(&threadsLock);
}

void RemoveRecord(DWORD id) {
  AcquireSRWLockExclusive(&threadsLock);
  if (threads != nullptr) {
    threads->erase(std::remove_if(threads->begin(), threads->end(),
                                  [id](const TFaultThreadRecord& r) { return r.id == id; }),
                   threads->end());
  }
  ReleaseSRWLockExclusive(&threadsLock);
}

DWORD WINAPI StartRecorded(void* parameter) {
  const TStartThunk thunk = *static_cast<TStartThunk*>(parameter);
  delete static_cast<TStartThunk*>(parameter);
  const DWORD id = GetCurrentThreadId();
  const uint64_t top = StackTopOfThisThread();
  ChangeRecord(id, [top](TFaultThreadRecord& record) { record.stackTop = top; });
  const DWORD result = thunk.start(thunk.parameter);
  RemoveRecord(id);
  return result;
}

// The calling thread lets a known thread run: its stack now is the creation stack.
void NoteStart(DWORD id) {
  TRaiseCapture* capture = CaptureOfThisThread();
  if (capture != nullptr && capture->inspecting) {
    return;
  }
  bool known = false;
  ChangeRecord(id, [&known](TFaultThreadRecord& record) { known = !record.started; });
  if (!known) {
    return;
  }
  std::vector<uint8_t> stack = CopyOfThisStack();
  const DWORD creator = GetCurrentThreadId();
  ChangeRecord(id, [&](TFaultThreadRecord& record) {
    record.creatorId = creator;
    record.creationStack = std::move(stack);
    record.started = true;
  });
}

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD threadId) {
  const auto create = reinterpret_cast<TCreateThread>(realCreateThread);
  auto* thunk = new (std::nothrow) TStartThunk{start, parameter};
  if (thunk == nullptr) {
    return create(attributes, stackSize, start, parameter, flags, threadId);
  }
  DWORD id = 0;
  // Always made suspended, so that it is known before it runs.
  HANDLE thread =
      create(attributes, stackSize, StartRecorded, thunk, flags | CREATE_SUSPENDED, &id);
  if (thread == nullptr) {
    delete thunk;
    return nullptr;
  }
  if (threadId != nullptr) {
    *threadId = id;
  }
  TFaultThreadRecord record;
  record.id = id;
  record.startRoutine = reinterpret_cast<const void*>(start);
  record.parameter = parameter;
  AcquireSRWLockExclusive(&threadsLock);
  if (threads != nullptr) {
    threads->push_back(std::move(record));
  }
  ReleaseSRWLockExclusive(&threadsLock);
  if ((flags & CREATE_SUSPENDED) == 0) {
    NoteStart(id);
    reinterpret_cast<TResumeThread>(realResumeThread)(thread);
  }
  return thread;
}

DWORD WINAPI HookedResumeThread(HANDLE thread) {
  NoteStart(GetThreadId(thread));
  return reinterpret_cast<TResumeThread>(realResumeThread)(thread);
}

void WINAPI HookedExitThread(DWORD code) {
  RemoveRecord(GetCurrentThreadId());
  reinterpret_cast<TExitThread>(realExitThread)(code);
}

void Redirect(const char* name, void*& real, void* replacement) {
  static const std::string program[] = {""};
  try {
    patches->Hook(program, "kernel32.dll", true, real, replacement, name);
  } catch (const std::exception& error) {
    OutputDebugStringA(error.what());
  }
}

}  // namespace

std::vector<TFaultThreadRecord> ThreadsSnapshot() {
  AcquireSRWLockShared(&threadsLock);
  std::vector<TFaultThreadRecord> copy;
  if (threads != nullptr) {
    copy = *threads;
  }
  ReleaseSRWLockShared(&threadsLock);
  return copy;
}

void InstallThreadHooks() {
  if (patches != nullptr) {
    return;
  }
  AcquireSRWLockExclusive(&threadsLock);
  threads = new std::vector<TFaultThreadRecord>;
  TFaultThreadRecord main;
  main.id = GetCurrentThreadId();
  main.stackTop = StackTopOfThisThread();
  main.started = true;
  threads->push_back(std::move(main));
  ReleaseSRWLockExclusive(&threadsLock);
  patches = new hooking::TImportPatches;
  Redirect("ResumeThread", realResumeThread, reinterpret_cast<void*>(HookedResumeThread));
  Redirect("ExitThread", realExitThread, reinterpret_cast<void*>(HookedExitThread));
  if (realResumeThread != nullptr) {
    Redirect("CreateThread", realCreateThread, reinterpret_cast<void*>(HookedCreateThread));
  }
}

void RemoveThreadHooks() {
  if (patches == nullptr) {
    return;
  }
  patches->UndoAll();
  delete patches;
  patches = nullptr;
  AcquireSRWLockExclusive(&threadsLock);
  delete threads;
  threads = nullptr;
  ReleaseSRWLockExclusive(&threadsLock);
}

}  // namespace tessalo

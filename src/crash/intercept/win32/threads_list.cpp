/*
 * Keeps a list of the program's threads by redirecting its thread imports. A thread made through a
 * hooked call is created suspended by CreateRecorded, entered in the list under threadsLock, and
 * resumed after NoteStart has copied the creator's stack into its record. The new thread begins in
 * StartRecorded, which enters its stack top, runs the caller's routine and removes the record;
 * ExitThread and _endthreadex remove it too. InstallThreadHooks builds the list with the calling
 * thread as main thread before any redirect, RemoveThreadHooks undoes the redirects and frees the
 * list, and ThreadsSnapshot copies it under a shared lock.
 */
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
using TBeginThreadStart = unsigned(__stdcall*)(void*);
using TBeginThread = uintptr_t(__cdecl*)(void*, unsigned, TBeginThreadStart, void*, unsigned,
                                         unsigned*);
using TEndThread = void(__cdecl*)(unsigned);

SRWLOCK threadsLock = SRWLOCK_INIT;
// Null before InstallThreadHooks and after RemoveThreadHooks; every access checks it under
// threadsLock, so hooked calls made then change nothing.
std::vector<TFaultThreadRecord>* threads = nullptr;
hooking::TImportPatches* patches = nullptr;
// The real entry points, set by Redirect; the hooks call through them.
void* realCreateThread = nullptr;
void* realResumeThread = nullptr;
void* realExitThread = nullptr;
void* realBeginThread = nullptr;
void* realEndThread = nullptr;

// Where the C run-time the program was linked with lives: the classic one or the
// universal one.
const char* const kRuntimeLibraries[] = {"msvcrt.dll", "api-ms-win-crt-runtime-l1-1-0.dll"};

// Allocated in CreateRecorded and freed by StartRecorded on the new thread, it carries the
// caller's routine and argument across the swap to StartRecorded.
struct TStartThunk {
  LPTHREAD_START_ROUTINE start;
  void* parameter;
};

// The stack base from the thread information block: the highest address of the stack, which grows
// downward from it.
uint64_t StackTopOfThisThread() {
  return reinterpret_cast<uint64_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
}

// The calling thread's stack from about here up, at most what a walk reads.
std::vector<uint8_t> CopyOfThisStack() {
  // Its address marks how deep the stack is at this call.
  volatile uint8_t here = 0;
  // Slot-aligned, as the walk reads the copy in 8-byte slots.
  const auto from = reinterpret_cast<uint64_t>(&here) & ~uint64_t{7};
  const uint64_t top = StackTopOfThisThread();
  // Example: with from lying 0x1000 bytes below top and a larger kMaxScannedStack, 0x1000 bytes
  // are copied.
  const size_t size = static_cast<size_t>(std::min<uint64_t>(top - from, kMaxScannedStack));
  std::vector<uint8_t> copy(size);
  std::memcpy(copy.data(), reinterpret_cast<const void*>(from), size);
  return copy;
}

// Applies change to the record with this id under the exclusive lock; when the list is gone or the
// id is unknown, change is not called, so callers learn of a match only through what change sets.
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

// Erases every record with this id, so a second removal for the same thread finds none and does
// nothing.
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
  // The thunk is copied and freed before the routine runs, so it is released even when the thread
  // ends without returning here.
  const TStartThunk thunk = *static_cast<TStartThunk*>(parameter);
  delete static_cast<TStartThunk*>(parameter);
  const DWORD id = GetCurrentThreadId();
  const uint64_t top = StackTopOfThisThread();
  // The stack top can only be read on the thread itself, so it is entered here rather than by the
  // creator.
  ChangeRecord(id, [top](TFaultThreadRecord& record) { record.stackTop = top; });
  const DWORD result = thunk.start(thunk.parameter);
  RemoveRecord(id);
  return result;
}

// The calling thread lets a known thread run: its stack now is the creation stack.
void NoteStart(DWORD id) {
  TRaiseCapture* capture = CaptureOfThisThread();
  // Calls made while this thread's capture is inspecting leave the records untouched.
  if (capture != nullptr && capture->inspecting) {
    return;
  }
  bool known = false;
  // The first pass only asks whether the thread is known and not yet started, so resuming a
  // started thread again copies no stack.
  ChangeRecord(id, [&known](TFaultThreadRecord& record) { known = !record.started; });
  if (!known) {
    return;
  }
  // The copy is taken between the two lock holds, not inside either.
  std::vector<uint8_t> stack = CopyOfThisStack();
  const DWORD creator = GetCurrentThreadId();
  ChangeRecord(id, [&](TFaultThreadRecord& record) {
    record.creatorId = creator;
    record.creationStack = std::move(stack);
    record.started = true;
  });
}

// Makes the thread through `create`(start, parameter, flags, id) always suspended, so
// that it is known before it runs, and lets it run unless the caller asked otherwise.
template <typename Create>
HANDLE CreateRecorded(Create create, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                      DWORD& id) {
  auto* thunk = new (std::nothrow) TStartThunk{start, parameter};
  // Without memory for the thunk the thread is made as asked and stays unrecorded.
  if (thunk == nullptr) {
    return create(start, parameter, flags, id);
  }
  // CREATE_SUSPENDED is forced so the record is in the list before StartRecorded looks for it on
  // the new thread; ResumeThread below lets it run.
  HANDLE thread = create(StartRecorded, thunk, flags | CREATE_SUSPENDED, id);
  if (thread == nullptr) {
    delete thunk;
    return nullptr;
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
  // A caller that asked for a suspended thread resumes it later through HookedResumeThread, which
  // notes the start then; here NoteStart runs before the resume, so the creation stack is in the
  // record before the thread runs.
  if ((flags & CREATE_SUSPENDED) == 0) {
    NoteStart(id);
    reinterpret_cast<TResumeThread>(realResumeThread)(thread);
  }
  return thread;
}

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD threadId) {
  const auto real = reinterpret_cast<TCreateThread>(realCreateThread);
  DWORD id = 0;
  // The lambda passes the caller's attributes and stack size through; the new id lands in a local
  // and goes out only when a thread was made and the caller gave somewhere to put it.
  HANDLE thread = CreateRecorded(
      [&](LPTHREAD_START_ROUTINE routine, void* argument, DWORD createFlags, DWORD& made) {
        return real(attributes, stackSize, routine, argument, createFlags, &made);
      },
      start, parameter, flags, id);
  if (thread != nullptr && threadId != nullptr) {
    *threadId = id;
  }
  return thread;
}

// The C run-time's thread start, which std::thread uses too: its start routine has the
// same shape as CreateThread's.
uintptr_t __cdecl HookedBeginThread(void* security, unsigned stackSize,
                                    unsigned(__stdcall* start)(void*), void* parameter,
                                    unsigned flags, unsigned* threadId) {
  const auto real = reinterpret_cast<TBeginThread>(realBeginThread);
  DWORD id = 0;
  HANDLE thread = CreateRecorded(
      [&](LPTHREAD_START_ROUTINE routine, void* argument, DWORD createFlags, DWORD& made) {
        // The run-time hands back an unsigned id and a uintptr_t handle; they are converted to the
        // DWORD and HANDLE CreateRecorded works with, and back on return.
        unsigned madeId = 0;
        const uintptr_t handle =
            real(security, stackSize, reinterpret_cast<TBeginThreadStart>(routine), argument,
                 createFlags, &madeId);
        made = madeId;
        return reinterpret_cast<HANDLE>(handle);
      },
      reinterpret_cast<LPTHREAD_START_ROUTINE>(start), parameter, flags, id);
  if (thread != nullptr && threadId != nullptr) {
    *threadId = id;
  }
  return reinterpret_cast<uintptr_t>(thread);
}

void __cdecl HookedEndThread(unsigned code) {
  // The record goes first, as the real call ends the thread and does not return.
  RemoveRecord(GetCurrentThreadId());
  reinterpret_cast<TEndThread>(realEndThread)(code);
}

DWORD WINAPI HookedResumeThread(HANDLE thread) {
  // GetThreadId turns the handle into the id the records are keyed by.
  NoteStart(GetThreadId(thread));
  return reinterpret_cast<TResumeThread>(realResumeThread)(thread);
}

void WINAPI HookedExitThread(DWORD code) {
  RemoveRecord(GetCurrentThreadId());
  reinterpret_cast<TExitThread>(realExitThread)(code);
}

void Redirect(const char* library, const char* name, void*& real, void* replacement) {
  static const std::string program[] = {""};
  try {
    // A failed hook is written to the debugger output and installation goes on with the next one.
    patches->Hook(program, library, true, real, replacement, name);
  } catch (const std::exception& error) {
    OutputDebugStringA(error.what());
  }
}

}  // namespace

std::vector<TFaultThreadRecord> ThreadsSnapshot() {
  // A shared hold lets snapshots run side by side; the copy is empty when the hooks are not
  // installed.
  AcquireSRWLockShared(&threadsLock);
  std::vector<TFaultThreadRecord> copy;
  if (threads != nullptr) {
    copy = *threads;
  }
  ReleaseSRWLockShared(&threadsLock);
  return copy;
}

void InstallThreadHooks() {
  // A second call does nothing while the patches exist.
  if (patches != nullptr) {
    return;
  }
  // The list and the main thread's record exist before any redirect, so a thread made right after
  // installation is recorded.
  AcquireSRWLockExclusive(&threadsLock);
  threads = new std::vector<TFaultThreadRecord>;
  TFaultThreadRecord main;
  main.id = GetCurrentThreadId();
  main.stackTop = StackTopOfThisThread();
  main.started = true;
  threads->push_back(std::move(main));
  ReleaseSRWLockExclusive(&threadsLock);
  patches = new hooking::TImportPatches;
  Redirect("kernel32.dll", "ResumeThread", realResumeThread,
           reinterpret_cast<void*>(HookedResumeThread));
  Redirect("kernel32.dll", "ExitThread", realExitThread, reinterpret_cast<void*>(HookedExitThread));
  // Without the real ResumeThread, CreateRecorded could not resume the suspended threads it makes,
  // so thread creation is left unhooked.
  if (realResumeThread == nullptr) {
    return;
  }
  Redirect("kernel32.dll", "CreateThread", realCreateThread,
           reinterpret_cast<void*>(HookedCreateThread));
  // Each C run-time that is loaded gets its thread start and end redirected; one not loaded is
  // skipped.
  for (const char* library : kRuntimeLibraries) {
    if (GetModuleHandleA(library) == nullptr) {
      continue;
    }
    Redirect(library, "_endthreadex", realEndThread, reinterpret_cast<void*>(HookedEndThread));
    Redirect(library, "_beginthreadex", realBeginThread,
             reinterpret_cast<void*>(HookedBeginThread));
  }
}

void RemoveThreadHooks() {
  if (patches == nullptr) {
    return;
  }
  // The redirects go before the list is freed; hooked calls that reach the list afterwards find it
  // null.
  patches->UndoAll();
  delete patches;
  patches = nullptr;
  AcquireSRWLockExclusive(&threadsLock);
  delete threads;
  threads = nullptr;
  ReleaseSRWLockExclusive(&threadsLock);
}

}  // namespace tessalo

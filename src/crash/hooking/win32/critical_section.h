/*
 * Wraps a Win32 critical section so it is initialised when built and deleted when destroyed, and
 * pairs it with a lock that enters it on construction and leaves it on destruction, which makes
 * each scope holding a TCriticalSectionLock exclusive; neither can be copied.
 */
#pragma once
// A Win32 critical section and its scoped lock.

#include <windows.h>

namespace tessalo::hooking {

class TCriticalSection {
 public:
  TCriticalSection() { InitializeCriticalSection(&section_); }
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;
  ~TCriticalSection() { DeleteCriticalSection(&section_); }

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class TCriticalSectionLock {
 public:
  explicit TCriticalSectionLock(TCriticalSection& section) : section_(section) { section_.Enter(); }
  TCriticalSectionLock(const TCriticalSectionLock&) = delete;
  TCriticalSectionLock& operator=(const TCriticalSectionLock&) = delete;
  ~TCriticalSectionLock() { section_.Leave(); }

 private:
  TCriticalSection& section_;
};

}  // namespace tessalo::hooking

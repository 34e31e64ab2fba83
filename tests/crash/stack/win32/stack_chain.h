#pragma once
// Routines that call each other in a known chain, for walks of real stacks. Each is a
// frame of its own (built without optimisation: no inlining, no tail calls).

#include <windows.h>

#include <functional>

namespace tessalo::test {

// What the innermost routine does with the context it captured while the chain is on
// the stack.
using TContextProbe = std::function<void(const CONTEXT& context)>;

struct TChainRun {
  TContextProbe probe;
  // ChainRaise takes ChainInner's place: it raises kChainException, and whoever
  // handles it sees the chain.
  bool raise = false;
  // ChainThroughStub takes ChainInner's place: it calls EnumResourceTypesW through the
  // import jump stub, whose callback ChainResourceType runs the probe.
  bool throughStub = false;
};

extern "C" {
// ChainThread -> ChainOuter -> ChainMiddle -> ChainInner -> probe. ChainMiddle keeps a
// stale return address (into ChainLeftover) in its frame.
DWORD WINAPI ChainThread(void* run);
void ChainOuter(const TChainRun& run);
void ChainMiddle(const TChainRun& run);
void ChainInner(const TChainRun& run);
void ChainRaise(const TChainRun& run);
void ChainThroughStub(const void* run);
BOOL CALLBACK ChainResourceType(HMODULE module, LPWSTR type, LONG_PTR run);
void ChainLeftover();

// Recurses depth times with about 1 KB of stack per level, then runs the probe.
using TDeepProbe = std::function<void()>;
void DeepRecursion(int depth, const TDeepProbe& probe);
DWORD WINAPI DeepThread(void* probe);
}

// Runs a thread routine with the parameter and waits for its end.
void RunThread(LPTHREAD_START_ROUTINE routine, const void* parameter);

inline constexpr DWORD kChainException = 0xE0C0FFEE;

}  // namespace tessalo::test

// A program with leak detection on that misbehaves as its first argument says; the
// test runs it under Wine and reads what it reports. LEAK_OUT names a file for its
// own findings: its load address, and the error that ended it.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "crash/leaks/win32/leak_detection.h"

namespace {

// Appends the text and a newline to the file named by LEAK_OUT, opening it anew in append mode
// each time, so every call across the run adds one line. With LEAK_OUT unset or the file not
// openable, nothing is written.
void Say(const std::string& text) {
  const char* path = std::getenv("LEAK_OUT");
  if (path == nullptr) {
    return;
  }
  if (FILE* out = std::fopen(path, "ab")) {
    std::fputs((text + "\n").c_str(), out);
    std::fclose(out);
  }
}

// Runs as the terminate handler. The bare rethrow recovers the exception being handled so it can
// be sorted by type into one reported line. It then flushes every C stream and leaves through
// _exit(3), which skips destructors and exit handlers; the tests look for exit code 3.
[[noreturn]] void SayError() {
  try {
    throw;
  } catch (const tessalo::EMultiFree& error) {
    Say(std::string("EMultiFree: ") + error.what());
  } catch (const tessalo::EMemoryOverrun& error) {
    Say(std::string("EMemoryOverrun: ") + error.what());
  } catch (...) {
    Say("another error");
  }
  std::fflush(nullptr);
  _exit(3);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
// The constructor priority of 100 needs the warning about reserved priorities turned off. In
// "nothing" mode, LeakNothing frees this block, so a block that detection never saw allocated is
// freed too.
char* gEarlyBlock = nullptr;
// Runs before leak detection starts.
__attribute__((constructor(100))) void AllocateEarly() {
  gEarlyBlock = new char[40];
}
#pragma GCC diagnostic pop

}  // namespace

// TList and TOwner form a chain of three blocks, the object, its list and the list's array.
// Leaking a TOwner leaves all of them reachable only through it, and the test expects them as one
// leak typed TOwner.
class TList {
 public:
  TList() : items_(new int[8]) {}
  virtual ~TList() { delete[] items_; }

 private:
  int* items_;
};

class TOwner {
 public:
  TOwner() : list_(new TList) {}
  virtual ~TOwner() { delete list_; }

 private:
  TList* list_;
};

struct TPlain {
  int values[4];
};

extern "C" {

// Both buffers are allocated on the same line with the same call stack, so the test expects one
// leak of 2 × 64 = 128 bytes with a count of 2. noinline keeps the routine's own frame above main
// in the reported stack.
__attribute__((noinline)) void LeakTwoBuffers() {
  for (int i = 0; i < 2; ++i) {
    char* buffer = new char[64];
    std::memset(buffer, 'a' + i, 64);
  }
}

// The pointer is dropped at once, so the object and everything it owns stay allocated until the
// program ends.
__attribute__((noinline)) void LeakOwner() {
  TOwner* owner = new TOwner;
  (void)owner;
}

// The second delete of the same pointer is the case the test expects detection to raise as
// EMultiFree. The exception ends the program through SayError.
__attribute__((noinline)) void FreeTwice() {
  TPlain* plain = new TPlain{};
  delete plain;
  delete plain;
}

// Index 10 is one byte past the 10-byte array. The test expects delete[] to report this as
// EMemoryOverrun.
__attribute__((noinline)) void WritePastTheEnd() {
  char* buffer = new char[10];
  buffer[10] = 'x';
  delete[] buffer;
}

// Covers growth reallocations in the vector, many string buffers and an over-aligned array
// new/delete pair. All of them are freed before the routine returns, so nothing may be reported.
__attribute__((noinline)) void LeakNothing() {
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) {
    texts.push_back(std::string(100, 'x') + std::to_string(i));
  }
  auto* aligned = new (std::align_val_t{64}) double[3];
  delete[] aligned;
  delete[] gEarlyBlock;
}

// Eight threads allocate, check and free blocks as fast as they can; the list must
// end as it began and no block may be damaged.
__attribute__((noinline)) void HammerFromEightThreads() {
  // The block count is read under the list's lock, both before the threads start and after they
  // are joined, so the two counts can be compared.
  tessalo::leaks::TAllocatedBlocks& blocks = tessalo::leaks::AllocatedBlocks();
  blocks.LockAll();
  const size_t before = blocks.Count();
  blocks.UnlockAll();
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> damaged{0};
  std::atomic<uint64_t> rounds{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // Each thread captures the shared flags by reference and its own index by value. Seeding with
    // t + 1 gives each thread a distinct sequence that repeats from run to run.
    threads.emplace_back([&, t] {
      std::minstd_rand random(t + 1);
      std::vector<std::pair<uint8_t*, size_t>> live(64, {nullptr, 0});
      uint64_t done = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        // The structured binding refers into the slot, so the new block and size assigned below
        // are stored back into `live`.
        auto& [block, size] = live[random() % live.size()];
        if (block != nullptr) {
          for (size_t i = 0; i < size; ++i) {
            // Every byte was filled with (size + t) cut to 8 bits, for example size 300 in thread
            // 2 gives 302 mod 256 = 46. Any other byte means the block was changed while it sat in
            // the slot.
            if (block[i] != static_cast<uint8_t>(size + t)) {
              damaged.fetch_add(1);
              break;
            }
          }
          delete[] block;
        }
        // Sizes range from 1 to 300, so blocks are never empty.
        size = 1 + random() % 300;
        block = new uint8_t[size];
        std::memset(block, static_cast<uint8_t>(size + t), size);
        ++done;
      }
      // Frees every block still held. Empty slots hold nullptr, and delete[] on it does nothing.
      // This brings the list back to its starting count.
      for (auto& [block, size] : live) {
        delete[] block;
      }
      rounds.fetch_add(done);
    });
  }
  Sleep(3000);
  stop = true;
  for (std::thread& thread : threads) {
    thread.join();
  }
  // Clearing and shrinking gives back the vector's storage, which was allocated after `before` was
  // taken, ahead of the second count.
  threads.clear();
  threads.shrink_to_fit();
  blocks.LockAll();
  const size_t after = blocks.Count();
  const bool consistent = blocks.Consistent();
  blocks.UnlockAll();
  // The number of rounds is reported only as above or below 100000, so the line does not change
  // with machine speed. The test requires "many".
  Say("threads: rounds " + std::string(rounds > 100000 ? "many" : "few") + ", damaged " +
      std::to_string(damaged.load()) + ", blocks before " + std::to_string(before) + " after " +
      std::to_string(after) + ", " + (consistent ? "consistent" : "broken"));
}

}  // extern "C"

// The first line written is the module handle, which is the probe's load address. The test
// subtracts it from stack addresses to look them up in the reference.
int main(int argc, char** argv) {
  // This is installed before anything can throw, so any exception raised by leak detection ends
  // the program through SayError.
  std::set_terminate(SayError);
  char base[32];
  std::snprintf(base, sizeof base, "base %llx",
                reinterpret_cast<unsigned long long>(GetModuleHandleW(nullptr)));
  Say(base);
  Say(tessalo::leaks::DetectionOn() ? "detection on" : "detection off");
  // With no argument, or an unknown one, no misbehaving routine runs and the probe writes only its
  // header lines and "end".
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "buffers") {
    LeakTwoBuffers();
  } else if (mode == "owner") {
    LeakOwner();
  } else if (mode == "twice") {
    FreeTwice();
  } else if (mode == "overrun") {
    WritePastTheEnd();
  } else if (mode == "nothing") {
    LeakNothing();
  } else if (mode == "module") {
    // If the library or its export cannot be found, the probe writes "no module" and exits with
    // code 1 instead of calling through a null pointer.
    HMODULE module = LoadLibraryA("leak_probe_module.dll");
    auto leak = module != nullptr
                    ? reinterpret_cast<void (*)()>(GetProcAddress(module, "LeakInModule"))
                    : nullptr;
    if (leak == nullptr) {
      Say("no module");
      return 1;
    }
    leak();
  } else if (mode == "threads") {
    HammerFromEightThreads();
  }
  // "end" is written only when main runs to its end. The error tests check that it is absent.
  Say("end");
  return 0;
}

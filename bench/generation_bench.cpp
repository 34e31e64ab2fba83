// Throughput of the generation run's file writer for the three content modes,
// next to the raw write speed of the same folder (zero bytes, the same chunk
// size, one write per chunk), measured in the same run, and the ratio each
// can reach; and the byte generator alone, in bytes per processor cycle,
// against what its instructions allow.
//   generation_bench.exe [folder] [megabytes per file]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/random_generator.h"
#include "framework/handles.h"
#include "tools/generation/chunk_source.h"
#include "tools/generation/random_fill.h"
#include "tools/win32/generated_file_writer.h"

using namespace tessalo;

namespace {

constexpr int64_t kBufferBytes = 10240 * 1024;  // the default buffer setting
// Files of each mode, an even number so that raw and generated writes go first
// equally often; the machine is shared, so take the median of many.
constexpr int kRounds = 10;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) / double(frequency.QuadPart);
}

// The core's clock: a chain of dependent additions runs at one a cycle. The
// fastest of many short runs is the one no other program interrupted.
double CyclesPerSecond() {
  constexpr unsigned long kChainRounds = 250000;  // four additions each
  double best = 1e9;
  for (int run = 0; run < 200; ++run) {
    unsigned long rounds = kChainRounds;
    unsigned long sum = 0;
    double start = Now();
    asm volatile(
        "1:\n\t"
        "add $1, %0\n\t"
        "add $1, %0\n\t"
        "add $1, %0\n\t"
        "add $1, %0\n\t"
        "sub $1, %1\n\t"
        "jnz 1b"
        : "+r"(sum), "+r"(rounds));
    best = std::min(best, Now() - start);
  }
  return 4.0 * kChainRounds / best;
}

// What a path's instructions allow: its vector instructions per block of
// bytes, four of them a cycle (the vector pipes of current x86 cores). Counted
// in the kernels' inner loops (random_fill_avx2.cpp, random_fill_avx512.cpp);
// the portable path is the compiler's code, so it has no such count.
struct TPathBudget {
  TFillPath path;
  int instructionsPerBlock;  // stores not counted: they have ports of their own
  int blockBytes;
};
constexpr TPathBudget kBudgets[] = {
    // Per 8 vectors of lanes: multiply, add, shift, subtract, shift each; two
    // times two 32-to-16 packs, a 16-to-8 pack, a permute, an add and a minimum.
    {TFillPath::Avx2, 8 * 5 + 2 * 6, 64},
    // Per 8 vectors of lanes: multiply, add, shift, subtract each; two times
    // two byte permutes, a blend, an add and a minimum.
    {TFillPath::Avx512, 8 * 4 + 2 * 5, 128},
};
constexpr int kVectorPipes = 4;

// Bytes a cycle of one path filling a buffer of `bytes`, fastest of `runs`.
double GeneratorBytesPerCycle(TFillPath path, double cyclesPerSecond, size_t bytes, int runs) {
  std::vector<uint8_t> buffer(bytes);
  uint32_t state = 1;
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    double start = Now();
    FillRandomBytesOn(path, buffer.data(), buffer.size(), state);
    best = std::min(best, Now() - start);
  }
  return double(buffer.size()) / best / cyclesPerSecond;
}

void ReportGenerator(double cyclesPerSecond) {
  std::printf("core clock %.2f GHz (a chain of dependent additions)\n", cyclesPerSecond / 1e9);
  std::printf("generator alone, one core, 256 KB that stay in the cache (fastest of 2000 runs):\n");
  for (TFillPath path : {TFillPath::Portable, TFillPath::Avx2, TFillPath::Avx512}) {
    if (!CanUseFillPath(path)) {
      std::printf("  %-9s not available on this processor\n", FillPathName(path));
      continue;
    }
    double measured = GeneratorBytesPerCycle(path, cyclesPerSecond, 256 * 1024, 2000);
    std::printf("  %-9s %5.2f bytes/cycle %6.1f GB/s", FillPathName(path), measured,
                measured * cyclesPerSecond / 1e9);
    for (const TPathBudget& budget : kBudgets) {
      if (budget.path == path) {
        double limit = double(budget.blockBytes) * kVectorPipes / budget.instructionsPerBlock;
        std::printf(
            "   limit %5.2f bytes/cycle (%d vector instructions per %d bytes, %d a cycle):"
            " %3.0f%% of it",
            limit, budget.instructionsPerBlock, budget.blockBytes, kVectorPipes,
            100.0 * measured / limit);
      }
    }
    std::printf("%s\n", path == FastestFillPath() ? "   <- used" : "");
  }
}

// MB/s of writing one file of `size` bytes with `write`, file creation and close included.
template <typename WriteFn>
double Measure(const std::string& path, int64_t size, WriteFn write) {
  double start = Now();
  {
    UniqueFile file(CreateGeneratedFile(path));
    write(file.Get());
  }
  double seconds = Now() - start;
  DeleteFileA(path.c_str());
  return double(size) / 1048576.0 / seconds;
}

double RawWrite(const std::string& path, int64_t size, const std::vector<uint8_t>& zeros) {
  return Measure(path, size, [&](HANDLE file) {
    for (int64_t written = 0; written < size;) {
      int64_t chunk = std::min<int64_t>(kBufferBytes, size - written);
      WriteChunk(file, zeros.data(), static_cast<size_t>(chunk));
      written += chunk;
    }
  });
}

// One file of a run; `chunks` lives for the run, as in the generation run.
double Generate(const std::string& path, int64_t size, TContentMode mode, const std::string& text,
                TChunkSource& chunks) {
  TFileContent content{size, mode, text};
  return Measure(path, size, [&](HANDLE file) {
    WriteFileContent(
        file, content, [] { return kBufferBytes; }, [](int64_t) { return true; }, chunks);
  });
}

}  // namespace

int main(int argc, char** argv) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = argc > 1 ? argv[1] : temp;
  int64_t size = (argc > 2 ? std::stoll(argv[2]) : 256) * 1048576;
  if (!folder.empty() && folder.back() != '\\') {
    folder += '\\';
  }
  std::string path = folder + "generation_bench.bin";
  std::string text;
  for (int i = 0; i < 14; ++i) {
    text += std::string(77, 'd') + "\r\n";
  }
  SetRandomState(12345);

  double cyclesPerSecond = CyclesPerSecond();
  ReportGenerator(cyclesPerSecond);

  struct Mode {
    const char* name;
    TContentMode mode;
    std::string text;
  } modes[] = {{"random bytes", TContentMode::RandomBytes, ""},
               {"one character", TContentMode::SingleCharacter, "x"},
               {"repeated text", TContentMode::RepeatedText, text}};
  std::printf("writing to %s, files of %lld MB, chunks of %lld KB (medians of %d):\n",
              folder.c_str(), static_cast<long long>(size / 1048576),
              static_cast<long long>(kBufferBytes / 1024), kRounds);
  // Made once: new memory costs a page fault per page, which the raw write
  // must not pay within its time.
  std::vector<uint8_t> zeros(kBufferBytes, 0);
  // A chunk is filled on the writing core right before its write, so filling
  // adds its time to the write's: the ratio can reach 1 / (1 + fill time /
  // write time). The text modes lay their chunk out once per run: 1.
  double fillBytesPerCycle =
      GeneratorBytesPerCycle(FastestFillPath(), cyclesPerSecond, kBufferBytes, 50);
  for (const Mode& m : modes) {
    // Each generated file is paired with a raw write of the same size next to
    // it, so both see the same state of the machine; the ratio is the median
    // of the pairs'.
    // The files of one mode form a run: its first file also pays for making
    // the run's buffers.
    std::vector<double> raws, generateds, ratios;
    TChunkSource chunks;
    for (int round = 0; round < kRounds; ++round) {
      // Whichever goes first also meets what the file before it left behind
      // (its pages being freed): take turns.
      if (round % 2 == 0) {
        raws.push_back(RawWrite(path, size, zeros));
        generateds.push_back(Generate(path, size, m.mode, m.text, chunks));
      } else {
        generateds.push_back(Generate(path, size, m.mode, m.text, chunks));
        raws.push_back(RawWrite(path, size, zeros));
      }
      ratios.push_back(generateds.back() / raws.back());
    }
    double raw = Median(raws);
    std::printf("  %-14s %8.1f MB/s   raw write %8.1f MB/s   ratio %.2f", m.name,
                Median(generateds), raw, Median(ratios));
    if (m.mode == TContentMode::RandomBytes) {
      double writeBytesPerCycle = raw * 1048576.0 / cyclesPerSecond;
      double fillShare = writeBytesPerCycle / fillBytesPerCycle;
      std::printf(
          "   limit %.2f (raw write %.2f bytes/cycle, filling a chunk %.2f: %.0f%% of"
          " the write's time)",
          1.0 / (1.0 + fillShare), writeBytesPerCycle, fillBytesPerCycle, 100.0 * fillShare);
    } else {
      std::printf("   limit 1.00 (chunk laid out once per run)");
    }
    std::printf("\n");
  }
  return 0;
}

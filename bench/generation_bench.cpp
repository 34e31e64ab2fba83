// Throughput of the generation run's file writer for the three content modes,
// next to the raw write speed of the same folder (zero bytes, the same chunk
// size, one write per chunk), measured in the same run.
//   generation_bench.exe [folder] [megabytes per file]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/random_generator.h"
#include "framework/handles.h"
#include "tools/win32/generated_file_writer.h"

using namespace tessalo;

namespace {

constexpr int64_t kBufferBytes = 10240 * 1024;  // the default buffer setting

double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

// MB/s of writing one file of `size` bytes with `write`, file creation and close included.
template <typename WriteFn>
double Measure(const std::string& path, int64_t size, WriteFn write) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  {
    UniqueFile file(CreateGeneratedFile(path));
    write(file.Get());
  }
  QueryPerformanceCounter(&end);
  DeleteFileA(path.c_str());
  return double(size) / 1048576.0 / Seconds(start, end);
}

double RawWrite(const std::string& path, int64_t size) {
  std::vector<uint8_t> zeros(kBufferBytes, 0);
  return Measure(path, size, [&](HANDLE file) {
    for (int64_t written = 0; written < size;) {
      int64_t chunk = std::min<int64_t>(kBufferBytes, size - written);
      WriteChunk(file, zeros.data(), static_cast<size_t>(chunk));
      written += chunk;
    }
  });
}

double Generate(const std::string& path, int64_t size, TContentMode mode, const std::string& text) {
  std::vector<uint8_t> buffer;
  TFileContent content{size, mode, text};
  return Measure(path, size, [&](HANDLE file) {
    WriteFileContent(file, content, [] { return kBufferBytes; }, [](int64_t) { return true; },
                     buffer);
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

  struct Mode {
    const char* name;
    TContentMode mode;
    std::string text;
  } modes[] = {{"random bytes", TContentMode::RandomBytes, ""},
               {"one character", TContentMode::SingleCharacter, "x"},
               {"repeated text", TContentMode::RepeatedText, text}};
  std::printf("folder %s, files of %lld MB, chunks of %lld KB\n", folder.c_str(),
              static_cast<long long>(size / 1048576), static_cast<long long>(kBufferBytes / 1024));
  constexpr int kRounds = 5;
  for (const Mode& m : modes) {
    // Alternate raw and generated writes so both see the same state of the
    // disk and its cache; the medians smooth out the rest.
    std::vector<double> raws, generateds;
    for (int round = 0; round < kRounds; ++round) {
      raws.push_back(RawWrite(path, size));
      generateds.push_back(Generate(path, size, m.mode, m.text));
    }
    std::sort(raws.begin(), raws.end());
    std::sort(generateds.begin(), generateds.end());
    double raw = raws[kRounds / 2];
    double generated = generateds[kRounds / 2];
    std::printf("%-14s %8.1f MB/s   raw write %8.1f MB/s   ratio %.2f\n", m.name, generated, raw,
                generated / raw);
  }
  return 0;
}

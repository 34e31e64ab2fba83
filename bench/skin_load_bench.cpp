// Start-up cost of the main window's skin: unpacking the store and building every
// element, as reading SkinData.SkinStream does when the window is created.
//   skin_load_bench.exe [SkinStream file] [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skin/data/win32/skin_data.h"
#include "skin/store/property_framing.h"
#include "skin/store/skin_reader.h"

using namespace tessalo;

namespace {

// The counter difference is divided by ticks per second. For example, 25,000 ticks at 10,000,000
// per second gives 2.5 ms.
double Milliseconds(LARGE_INTEGER start, LARGE_INTEGER end) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

template <typename Work>
std::vector<double> Time(int rounds, Work work) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    times.push_back(Milliseconds(start, end));
  }
  std::sort(times.begin(), times.end());
  return times;
}

// times must not be empty; main ensures at least one round.
void Print(const char* what, const std::vector<double>& times) {
  std::printf("%-34s min %8.3f ms   median %8.3f ms   max %8.3f ms\n", what, times.front(),
              times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : SKIN_STREAM_FILE;
  // A bad or zero count still gives one round, which keeps front() and back() in Print valid.
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  std::ifstream file(path, std::ios::binary);
  // The whole file is read as raw bytes. A missing file gives an empty stream, which is rejected
  // just below.
  std::vector<uint8_t> stream{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
  auto store = skin::ReadSkinStreamProperty(stream);
  if (!store || store->empty()) {
    std::fprintf(stderr, "cannot read a skin stream from %s\n", path.c_str());
    return 1;
  }
  std::printf("skin stream: %zu bytes, %d rounds\n", stream.size(), rounds);

  // This measures only unpacking the store that was already extracted.
  Print("unpack the store", Time(rounds, [&] {
          skin::TSkinReader reader;
          reader.ReadStore(*store);
        }));
  // This measures the full path from the raw stream on a fresh TSkinData. A skin that fails to
  // load ends the program, so a failed load is never reported as a time.
  Print("unpack and build (SkinStream read)", Time(rounds, [&] {
          skin::TSkinData skin(nullptr);
          skin.SetSkinStream(stream);
          if (skin.NoSkin()) {
            std::fprintf(stderr, "the skin did not load\n");
            std::exit(1);
          }
        }));
  return 0;
}

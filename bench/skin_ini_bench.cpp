// A hostile skin description with tens of thousands of sections: every read names a
// section, so the lookup must not walk them all.
//   skin_ini_bench [sections] [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/store/quick_ini.h"

int main(int argc, char** argv) {
  int sections = argc > 1 ? std::atoi(argv[1]) : 32000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string text;
  for (int i = 0; i < sections; ++i) {
    text += "[Button" + std::to_string(i) + "]\nAction=" + std::to_string(i % 4) + "\n";
  }
  tessalo::skin::TQuickIni ini;
  ini.LoadFromText(text);
  std::vector<double> times;
  long long sum = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < sections; ++i) {
      sum += ini.ReadInteger("button" + std::to_string(i), "action", 0);
    }
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%d sections, one key read from each: median %.1f ms over %d rounds (sum %lld)\n",
              sections, times[times.size() / 2], rounds, sum);
  return 0;
}

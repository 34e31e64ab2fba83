// The free-space wipe's fill rate and the speed test's write figure, next to
// the raw write speed of the same drive, all measured in the same run.
//   drive_tools_bench.exe --drive LETTER [buffer MB] [speed test MB]
// The wipe fills the drive completely, so it must be a file system of its own
// (bench/run_drives.sh makes one); without --drive the program does nothing.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/main_form.h"
#include "app/win32/program_classes.h"
#include "drives/free_space_text.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/drive_services.h"
#include "framework/application.h"
#include "framework/handles.h"
#include "tools/win32/vorm_memo.h"

using namespace tessalo;

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) / double(frequency.QuadPart);
}

double MegabytesPerSecond(int64_t bytes, double seconds) {
  return seconds > 0 ? bytes / double(kBytesPerMB) / seconds : 0;
}

// One file over the whole free space, written in requests of the buffer's
// size through the cached path, creation and close included.
double RawWrite(const std::string& folder, int64_t bufferBytes, bool flush, int64_t* written) {
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string name = folder + "raw.bin";
  std::vector<uint8_t> buffer(static_cast<size_t>(bufferBytes), 0x5A);
  int64_t total = UserFreeBytes(folder[0]);
  double start = Now();
  UniqueFile file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  *written = 0;
  while (file && *written < total) {
    DWORD request = static_cast<DWORD>(std::min<int64_t>(bufferBytes, total - *written));
    DWORD done = 0;
    if (!WriteFile(file.Get(), buffer.data(), request, &done, nullptr) || done == 0) {
      break;
    }
    *written += done;
  }
  if (flush) {
    FlushFileBuffers(file.Get());
  }
  file.Reset();
  double seconds = Now() - start;
  DeleteFileA(name.c_str());
  RemoveDirectoryA(folder.c_str());
  return MegabytesPerSecond(*written, seconds);
}

std::string LastLineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->find(text) != std::string::npos) {
      return *line;
    }
  }
  return "(none)";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::string(argv[1]) != "--drive") {
    std::printf(
        "skipped: it fills a whole drive, so it runs only as\n"
        "  drive_tools_bench --drive LETTER [buffer MB] [speed test MB]\n"
        "on a drive of its own; bench/run_drives.sh makes one\n");
    return 0;
  }
  char letter = static_cast<char>(tolower(static_cast<unsigned char>(argv[2][0])));
  if (letter == 'c' || letter == 'z') {
    std::fprintf(stderr, "%c: holds Wine's or the host's system: not wiped\n", letter);
    return 2;
  }
  int bufferMB = argc > 3 ? std::atoi(argv[3]) : 64;
  int speedMB = argc > 4 ? std::atoi(argv[4]) : 256;
  std::string root = std::string(1, letter) + ":\\";

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterProgramClasses();
  Application().Initialize();
  auto form = std::make_unique<TMainForm>(nullptr);
  Application().SetMainForm(form.get());
  if (!form->drvWipe->SetDrive(letter) || !form->drvSpeed->SetDrive(letter)) {
    std::fprintf(stderr, "drive %c: is not listed\n", letter);
    return 1;
  }
  std::printf("drive %c: with %.1f MB free, buffer %d MB, speed test %d MB\n", letter,
              UserFreeBytes(letter) / double(kBytesPerMB), bufferMB, speedMB);

  // Rounds alternate, so that a busy moment of the machine does not favour one
  // side. The wipe's status line changes after every file: from the first
  // file's line to the last one's the wipe is only filling.
  constexpr int kRounds = 3;
  double bestRaw = 0, bestFilling = 0, bestPass = 0;
  std::vector<double> fileTimes;
  TStatusBar* status = form->StatusBar;
  status->WindowProc = [&, original = status->WindowProc](UINT message, WPARAM w, LPARAM l) {
    if (message == SB_SETTEXTA && LOBYTE(w) == SB_SIMPLEID &&
        std::string(reinterpret_cast<const char*>(l)).rfind("Pass:", 0) == 0) {
      fileTimes.push_back(Now());
    }
    return original(message, w, l);
  };
  form->spnPass->SetValue(1);
  form->spnBufData->SetValue(bufferMB);
  for (int round = 1; round <= kRounds; ++round) {
    int64_t rawBytes = 0;
    double raw =
        RawWrite(root + "tessalo-bench\\", int64_t{bufferMB} * kBytesPerMB, false, &rawBytes);
    int64_t freeBefore = UserFreeBytes(letter);
    fileTimes.clear();
    double start = Now();
    form->btnWipeClick(form->btnWipe);
    double end = Now();
    if (fileTimes.size() < 3) {
      std::printf("the drive is too small for %d MB files\n", bufferMB);
      return 1;
    }
    int64_t firstFile = std::min<int64_t>(int64_t{bufferMB} * kBytesPerMB, freeBefore);
    double filling = MegabytesPerSecond(freeBefore - firstFile, fileTimes.back() - fileTimes[0]);
    double pass = MegabytesPerSecond(freeBefore, end - start);
    std::printf(
        "round %d: raw write %7.1f MB/s (%.0f MB)   wipe filling %7.1f MB/s   "
        "whole pass %7.1f MB/s   [%s]\n",
        round, raw, rawBytes / double(kBytesPerMB), filling, pass, status->SimpleText().c_str());
    bestRaw = std::max(bestRaw, raw);
    bestFilling = std::max(bestFilling, filling);
    bestPass = std::max(bestPass, pass);
  }
  std::printf(
      "best of %d: raw write %.1f MB/s; wipe filling %.1f MB/s = %.2fx raw; whole pass "
      "%.2fx raw\n(a pass also repaints the window, draws its pattern and removes its "
      "folder: fixed costs that show on small, fast drives)\n",
      kRounds, bestRaw, bestFilling, bestFilling / bestRaw, bestPass / bestRaw);

  int64_t flushedBytes = 0;
  double rawFlushed =
      RawWrite(root + "tessalo-bench\\", int64_t{speedMB} * kBytesPerMB, true, &flushedBytes);
  form->spnBuf2->SetValue(speedMB);
  form->btnSpeedMeClick(form->btnSpeedMe);
  std::vector<std::string> log = form->mmoSpeed->Lines();
  std::printf("raw write + flush    %10.1f MB/s  (%d MB requests)\n", rawFlushed, speedMB);
  std::printf("speed test:%s\n", LastLineWith(log, "Write speed").c_str());
  std::printf("speed test:%s\n", LastLineWith(log, "Read speed").c_str());

  Application().SetMainForm(nullptr);
  form.reset();
  return 0;
}

// From process start to the main window painted: Tessalo (skinned) against a bare Win32
// program with one window of the same size. Rounds alternate between the two so that a
// busy moment of the machine favours neither; medians are compared.
//   startup_bench.exe [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The skin engine's "is this window skinned" query.
constexpr UINT kMsgIsSkinned = 0x3523;

double Now() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

struct TSearch {
  DWORD processId;
  HWND found;
};

HWND VisibleWindowOf(DWORD processId) {
  TSearch search{processId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        RECT r{};
        GetWindowRect(window, &r);
        // The main window, not the hidden application window or a tooltip.
        if (owner == s->processId && IsWindowVisible(window) && r.right - r.left > 100) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Milliseconds from CreateProcess until the window is up (and, when skinned is asked,
// answers as skinned) and its thread has handled what was pending; -1 on failure.
double StartOnce(const std::string& exe, bool skinned, double* shown = nullptr) {
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + exe + "\"";
  double start = Now();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", exe.c_str(), GetLastError());
    return -1;
  }
  double elapsed = -1;
  for (int i = 0; i < 20000; ++i) {
    HWND window = VisibleWindowOf(process.dwProcessId);
    if (window != nullptr && shown != nullptr && *shown < 0) {
      *shown = Now() - start;
    }
    DWORD_PTR answer = 0;
    if (window != nullptr &&
        (!skinned || (SendMessageTimeoutW(window, kMsgIsSkinned, 0, 0, SMTO_BLOCK, 1000, &answer) &&
                      answer == 1))) {
      // The frame is the skin's; the paint it posted is done once the thread is idle again.
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer);
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer);
      elapsed = Now() - start;
      break;
    }
    Sleep(1);
  }
  if (elapsed < 0) {
    std::fprintf(stderr, "no window of %s appeared\n", exe.c_str());
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 15;
  std::vector<double> bare;
  std::vector<double> tessalo;
  std::vector<double> tessaloShown;
  // One start of each first: the server and the page cache warm up.
  StartOnce(BARE_WINDOW_EXE, false);
  StartOnce(TESSALO_EXE_PATH, true);
  for (int round = 0; round < rounds; ++round) {
    double b = StartOnce(BARE_WINDOW_EXE, false);
    double shown = -1;
    double t = StartOnce(TESSALO_EXE_PATH, true, &shown);
    if (b < 0 || t < 0) {
      return 1;
    }
    bare.push_back(b);
    tessalo.push_back(t);
    tessaloShown.push_back(shown);
  }
  double b = Median(bare);
  double t = Median(tessalo);
  std::printf("start to painted window, median of %d rounds\n", rounds);
  std::printf("  bare Win32 window   %8.1f ms\n", b);
  std::printf("  Tessalo, skinned    %8.1f ms   (%.2fx the bare program; goal at most 1.30x)\n", t,
              t / b);
  std::printf("  of which until Tessalo's window is first visible   %8.1f ms\n",
              Median(tessaloShown));
  return 0;
}

// A full repaint of Tessalo's main window, frame and every control, skinned and bare.
//   window_paint_bench.exe [rounds]

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/main_form.h"
#include "app/win32/program_classes.h"
#include "framework/application.h"
#include "skin/data/win32/skin_data.h"

using namespace tessalo;

namespace {

constexpr UINT kMsgIsSkinned = 0x3523;

double Now() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

template <typename Condition>
bool PumpUntil(Condition done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    Pump();
    Sleep(10);
  }
  return done();
}

// Median milliseconds of one synchronous repaint of the whole window.
double RepaintMedian(HWND window, int rounds) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    double start = Now();
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    times.push_back(Now() - start);
    Pump();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Milliseconds each window class spent in its own WM_PRINT, summed over all rounds.
using TClassTimes = std::map<std::string, double>;

std::string ClassOf(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Draws a window and, bottom of the z-order first, every visible descendant at its place,
// each through its own WM_PRINT: the platform's default WM_PRINT leaves children out.
void PrintTree(HWND window, HDC dc, const RECT& top, TClassTimes& times) {
  RECT r;
  GetWindowRect(window, &r);
  POINT previous;
  SetViewportOrgEx(dc, r.left - top.left, r.top - top.top, &previous);
  double start = Now();
  SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  times[ClassOf(window)] += Now() - start;
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
  for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child != nullptr;
       child = GetWindow(child, GW_HWNDPREV)) {
    if (IsWindowVisible(child)) {
      PrintTree(child, dc, top, times);
    }
  }
}

// The classes that cost most, per round: where a slow repaint goes.
void PrintCostliest(const char* title, const TClassTimes& times, int rounds) {
  std::vector<std::pair<double, std::string>> sorted;
  for (const auto& [name, total] : times) {
    sorted.emplace_back(total / rounds, name);
  }
  std::sort(sorted.rbegin(), sorted.rend());
  std::printf("  %s, per round:", title);
  for (size_t i = 0; i < sorted.size() && i < 6; ++i) {
    std::printf(" %s %.2f ms;", sorted[i].second.c_str(), sorted[i].first);
  }
  std::printf("\n");
}

// Median milliseconds of drawing the whole window, frame and children, into a memory
// bitmap: the painting code alone, without the display server.
double PrintMedian(HWND window, int rounds, TClassTimes& classTimes) {
  RECT r;
  GetWindowRect(window, &r);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    double start = Now();
    PrintTree(window, memory, r, classTimes);
    times.push_back(Now() - start);
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 200;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterProgramClasses();
  Application().Initialize();
  auto form = std::make_unique<TMainForm>(nullptr);
  Application().SetMainForm(form.get());
  form->Show();
  HWND window = form->Handle();
  if (!PumpUntil([&] { return SendMessageW(window, kMsgIsSkinned, 0, 0) == 1; })) {
    std::fprintf(stderr, "the main window was not skinned\n");
    return 1;
  }
  PumpUntil([] { return false; });  // let the controls take the skin and settle
  double skinned = RepaintMedian(window, rounds);
  TClassTimes skinnedClasses;
  double skinnedPrint = PrintMedian(window, rounds, skinnedClasses);

  auto* skin = form->Find<skin::TSkinData>("SkinData");
  skin->SetActive(false);
  PumpUntil([&] { return SendMessageW(window, kMsgIsSkinned, 0, 0) != 1; });
  double bare = RepaintMedian(window, rounds);
  TClassTimes bareClasses;
  double barePrint = PrintMedian(window, rounds, bareClasses);

  std::printf("full repaint of the main window, median of %d rounds\n", rounds);
  std::printf("                 on screen   into memory (WM_PRINT)\n");
  std::printf("  skinned  %10.3f ms   %10.3f ms   (goal under 5 ms)\n", skinned, skinnedPrint);
  std::printf("  bare     %10.3f ms   %10.3f ms\n", bare, barePrint);
  PrintCostliest("skinned, into memory", skinnedClasses, rounds);
  PrintCostliest("bare, into memory", bareClasses, rounds);
  Application().SetMainForm(nullptr);
  return 0;
}

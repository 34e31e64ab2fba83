#pragma once
// One page of the detailed dialog's tabs, made from its template inside the tab control:
// the report's general, assembler or CPU part as rich text, or the call stack, modules
// or processes as an owner-drawn list.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "crash/dialogs/call_stack_rows.h"
#include "crash/dialogs/faultlog_settings.h"
#include "crash/dialogs/win32/report_dialogs.h"
#include "framework/handles.h"

namespace tessalo {

// The list images and the fold boxes, loaded once for the dialog.
class TListImages {
 public:
  TListImages();

  void Draw(HDC dc, TRowImage image, int x, int y) const;
  void DrawFoldBox(HDC dc, bool folded, int x, int y) const;

 private:
  struct TImageListRelease {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
  };
  std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, TImageListRelease> list_;
  UniqueBitmap plus_;
  UniqueBitmap minus_;
};

enum TReportTab { rtGeneral, rtCallStack, rtModules, rtProcesses, rtAssembler, rtCpu };

class TReportPage {
 public:
  TReportPage(TReportTab tab, const TDialogContext& context, TFaultlogSettings& settings,
              const TListImages& images);
  // Keeps the list's column widths in the settings.
  ~TReportPage();
  TReportPage(const TReportPage&) = delete;
  TReportPage& operator=(const TReportPage&) = delete;

  bool Create(HWND tabControl);
  // Puts the list's present column widths into the settings.
  void StoreColumnWidths();
  // Fills the tab control's display area.
  void Fit();
  HWND Window() const { return window_; }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  void Initialise();
  void FillRichText();
  void FillList();
  void ShowStackRows();
  void DrawRow(const DRAWITEMSTRUCT& item);
  void ToggleFold(int item, POINT click);
  void AskForSourceLine(int item);
  HWND Control() const { return GetDlgItem(window_, 103); }

  TReportTab tab_;
  const TDialogContext& context_;
  TFaultlogSettings& settings_;
  const TListImages& images_;
  HWND tabControl_ = nullptr;
  HWND window_ = nullptr;
  std::vector<TStackRow> stackRows_;
  std::vector<bool> folded_;
  std::vector<std::vector<std::string>> tableRows_;
  std::vector<int> widths_;
};

}  // namespace tessalo

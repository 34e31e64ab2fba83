/*
 * Shows one tab page of the detailed report dialog. Create instantiates the page's template inside
 * the tab control. On WM_INITDIALOG the page fills either a rich-edit control with one report
 * section or a list drawn row by row in DrawRow. The destructor copies the list's column widths
 * back into the shared settings. The call-stack tab holds every row in stackRows_ plus one folded_
 * flag per group. ShowStackRows rebuilds the visible list from them, storing each row's stackRows_
 * index as item data so drawing and clicks map back. TListImages owns the row icons and fold-box
 * bitmaps the pages draw with.
 */
#include "crash/dialogs/win32/report_page.h"

#include <richedit.h>
#include <tlhelp32.h>

#include "crash/dialogs/report_rich_text.h"
#include "crash/dialogs/report_table_rows.h"
#include "crash/dialogs/source_line_request.h"
#include "crash/dialogs/win32/dialog_fonts.h"
#include "crash/dialogs/win32/dialog_window.h"

namespace tessalo {
namespace {

constexpr int kCaption = 102;
// Fold-box bitmaps are 13 px square; the same size sets the group text offset and the click area
// in ToggleFold.
constexpr int kFoldBoxSize = 13;
constexpr COLORREF kSelectedBack = RGB(204, 218, 241);
constexpr COLORREF kGroupBand = RGB(123, 164, 224);
constexpr COLORREF kEntryLine = RGB(206, 203, 194);
constexpr COLORREF kFocusFrame = RGB(49, 106, 197);
constexpr COLORREF kFocusFrameInactive = RGB(152, 181, 226);
// Pixels of this colour in the row bitmaps become transparent.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct TTabFacts {
  const char* templateName;
  int captionText;
  int firstColumnText;
  int columnCount;
};

// Indexed by the tab value, so the order must follow the tab enumeration. A column count of 0
// marks a rich-text page. The caption text also heads the report section parsed for table rows.
constexpr TTabFacts kTabs[] = {
    {"FL_TAB_GENERAL", 6, 0, 0},        {"FL_TAB_CALLSTACK", 8, 92, 6},
    {"FL_TAB_MODULESLIST", 10, 126, 7}, {"FL_TAB_PROCESSESLIST", 12, 133, 8},
    {"FL_TAB_ASSEMBLER", 14, 0, 0},     {"FL_TAB_CPU", 16, 0, 0},
};

COLORREF GroupTextColour(TGroupKind kind) {
  switch (kind) {
    case TGroupKind::StartStack:
      return RGB(128, 0, 0);
    case TGroupKind::Running:
      return RGB(0, 0, 128);
    default:
      return RGB(96, 96, 96);
  }
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  // A brush is made per call and freed on return.
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.Get());
}

void FrameColour(HDC dc, const RECT& rect, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FrameRect(dc, &rect, brush.Get());
}

// The development environment is the parent process when it owns a top-level window of
// class "TAppBuilder"; 0 otherwise.
DWORD DevelopmentEnvironmentProcess() {
  DWORD parent = 0;
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    return 0;
  }
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // Walks the process snapshot to find this process's entry, which holds its parent's id.
  for (BOOL more = Process32First(snapshot.Get(), &entry); more;
       more = Process32Next(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  if (parent == 0) {
    return 0;
  }
  struct TSearch {
    DWORD process;
    bool found;
  } search{parent, false};
  // A captureless lambda converts to the callback type. Returning FALSE stops the enumeration at
  // the first matching window.
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* wanted = reinterpret_cast<TSearch*>(data);
        char className[32] = {};
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        GetClassNameA(window, className, sizeof className);
        if (process == wanted->process && std::string_view(className) == "TAppBuilder") {
          wanted->found = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    return 0;
  }
  // Lets the parent take the foreground when it handles a request.
  AllowSetForegroundWindow(parent);
  return parent;
}

}  // namespace

TListImages::TListImages() {
  // Four 16×16 images in the order loaded. Draw maps a TRowImage value v to index v - 1, so the
  // value 2 draws FL_VCL.
  list_.reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0));
  for (const char* name : {"FL_PAS", "FL_VCL", "FL_BPL", "FL_DLL"}) {
    UniqueBitmap bitmap(static_cast<HBITMAP>(
        LoadImageA(ReportResources(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    ImageList_AddMasked(list_.get(), bitmap.Get(), kMagenta);
  }
  plus_.Reset(static_cast<HBITMAP>(
      LoadImageA(ReportResources(), "FL_PLUS", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  minus_.Reset(static_cast<HBITMAP>(
      LoadImageA(ReportResources(), "FL_MINUS", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

void TListImages::Draw(HDC dc, TRowImage image, int x, int y) const {
  if (image == TRowImage::None || !list_) {
    return;
  }
  ImageList_Draw(list_.get(), static_cast<int>(image) - 1, dc, x, y, ILD_TRANSPARENT);
}

void TListImages::DrawFoldBox(HDC dc, bool folded, int x, int y) const {
  HBITMAP bitmap = folded ? plus_.Get() : minus_.Get();
  if (!bitmap) {
    return;
  }
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  ScopedSelectObject selected(source.Get(), bitmap);
  BitBlt(dc, x, y, kFoldBoxSize, kFoldBoxSize, source.Get(), 0, 0, SRCCOPY);
}

// Holds settings by reference, because the destructor writes column widths into it; the settings
// must outlive the page.
TReportPage::TReportPage(TReportTab tab, const TDialogContext& context, TFaultlogSettings& settings,
                         const TListImages& images)
    : tab_(tab), context_(context), settings_(settings), images_(images) {}

TReportPage::~TReportPage() {
  if (window_) {
    // Widths are read before DestroyWindow, while the list still exists.
    StoreColumnWidths();
    DestroyWindow(window_);
  }
}

// Reads each list column width into widths_, then copies as many as both arrays hold into the
// settings for this tab. Rich-text pages have an empty widths_, so nothing is stored.
void TReportPage::StoreColumnWidths() {
  HWND list = Control();
  for (size_t i = 0; i < widths_.size(); ++i) {
    widths_[i] = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
  }
  auto keep = [&](auto& stored) {
    for (size_t i = 0; i < stored.size() && i < widths_.size(); ++i) {
      stored[i] = widths_[i];
    }
  };
  if (tab_ == rtCallStack) {
    keep(settings_.callStackColumns);
  } else if (tab_ == rtModules) {
    keep(settings_.moduleColumns);
  } else if (tab_ == rtProcesses) {
    keep(settings_.processColumns);
  }
}

bool TReportPage::Create(HWND tabControl) {
  tabControl_ = tabControl;
  // The procedure already sets window_ during WM_INITDIALOG, before this call returns.
  window_ = CreateReportDialog(kTabs[tab_].templateName, tabControl, &Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (!window_) {
    return false;
  }
  Fit();
  ShowWindow(window_, SW_SHOWNA);
  return true;
}

void TReportPage::Fit() {
  RECT area;
  GetClientRect(tabControl_, &area);
  // Turns the tab control's client rectangle into the display area below the tabs.
  TabCtrl_AdjustRect(tabControl_, FALSE, &area);
  MoveWindow(window_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

INT_PTR CALLBACK TReportPage::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TReportPage*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<TReportPage*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->window_ = window;
  }
  INT_PTR result = FALSE;
  // Unhandled messages return FALSE so the dialog manager applies its default.
  if (!self || !self->Handle(message, wParam, lParam, result)) {
    return FALSE;
  }
  if (message != WM_INITDIALOG) {
    // Outside WM_INITDIALOG, a dialog procedure returns its result through DWLP_MSGRESULT;
    // WM_INITDIALOG returns it directly.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return result;
}

void TReportPage::Initialise() {
  const TCustomizedTexts& texts = context_.options->texts;
  SetDlgItemTextA(window_, kCaption, texts[kTabs[tab_].captionText].c_str());
  if (kTabs[tab_].columnCount == 0) {
    FillRichText();
  } else {
    FillList();
  }
}

void TReportPage::FillRichText() {
  TReportSections sections = SplitReportSections(context_.report, context_.options->texts);
  // Only the three rich-text tabs reach here, so any tab other than general or assembler is the
  // CPU tab.
  const std::string& section = tab_ == rtGeneral     ? sections.general
                               : tab_ == rtAssembler ? sections.assembler
                                                     : sections.cpu;
  HWND edit = Control();
  SendMessageA(edit, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
  const TDialogFontChoice fonts = DialogFontChoice();
  std::string rich = ReportRichText(section, fonts.fixedFace, fonts.points);
  // The text is passed as a string in the ANSI code page.
  SETTEXTEX how{ST_DEFAULT, CP_ACP};
  SendMessageA(edit, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
               reinterpret_cast<LPARAM>(rich.c_str()));
}

void TReportPage::FillList() {
  const TCustomizedTexts& texts = context_.options->texts;
  HWND list = Control();
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  // The row height follows the small image list: at least the 16-pixel images.
  HIMAGELIST spacer = ImageList_Create(1, 18, ILC_COLOR, 1, 0);
  ListView_SetImageList(list, spacer, LVSIL_SMALL);
  const TTabFacts& facts = kTabs[tab_];
  // Column widths start from the saved settings; any tab other than call stack and modules uses
  // the process widths.
  if (tab_ == rtCallStack) {
    widths_.assign(settings_.callStackColumns.begin(), settings_.callStackColumns.end());
  } else if (tab_ == rtModules) {
    widths_.assign(settings_.moduleColumns.begin(), settings_.moduleColumns.end());
  } else {
    widths_.assign(settings_.processColumns.begin(), settings_.processColumns.end());
  }
  for (int i = 0; i < facts.columnCount; ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(texts[facts.firstColumnText + i].c_str());
    column.cx = widths_[i];
    column.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  if (tab_ == rtCallStack) {
    // With no report input, stackRows_ stays empty and the list shows nothing.
    if (context_.input && context_.input->stack) {
      stackRows_ = CallStackRows(*context_.input->stack, context_.input->facts.exception.address,
                                 context_.input->threads, context_.options->stackFlags, texts);
    }
    // Indexed by group number; all groups start unfolded.
    folded_.assign(stackRows_.size(), false);
    ShowStackRows();
    return;
  }
  tableRows_ = ReportTableRows(context_.report, texts[facts.captionText]);
  for (size_t r = 0; r < tableRows_.size(); ++r) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(r);
    // Item data is the row's index in tableRows_, which DrawRow reads back as itemData.
    item.lParam = static_cast<LPARAM>(r);
    item.pszText = const_cast<char*>(tableRows_[r].empty() ? "" : tableRows_[r][0].c_str());
    int index =
        static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    // Cells beyond the tab's column count are not added.
    for (size_t c = 1; c < tableRows_[r].size() && c < static_cast<size_t>(facts.columnCount);
         ++c) {
      LVITEMA cell{};
      cell.iSubItem = static_cast<int>(c);
      cell.pszText = const_cast<char*>(tableRows_[r][c].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&cell));
    }
  }
}

void TReportPage::ShowStackRows() {
  HWND list = Control();
  // Redraw is off while the list is emptied and refilled, then turned back on with one full
  // repaint.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  // Holds indices into stackRows_ of the rows left visible by the current folding.
  std::vector<size_t> shown = ShownRows(stackRows_, folded_);
  for (size_t position = 0; position < shown.size(); ++position) {
    const TStackRow& row = stackRows_[shown[position]];
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(position);
    item.lParam = static_cast<LPARAM>(shown[position]);
    item.pszText =
        const_cast<char*>(row.kind == TRowKind::Group ? row.text.c_str() : row.cells[0].c_str());
    int index =
        static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    // Only entry rows have sub-item texts; group rows show their text in the first column.
    if (row.kind != TRowKind::Entry) {
      continue;
    }
    // The call-stack tab has six columns, so cells 1 to 5 fill the rest.
    for (int c = 1; c < 6; ++c) {
      LVITEMA cell{};
      cell.iSubItem = c;
      cell.pszText = const_cast<char*>(row.cells[c].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&cell));
    }
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void TReportPage::DrawRow(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT row = item.rcItem;
  HWND list = item.hwndItem;
  bool selected = item.itemState & ODS_SELECTED;
  FillColour(dc, row, selected ? kSelectedBack : RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);

  // For the call-stack tab this is an index into stackRows_; for other list tabs, into tableRows_.
  size_t index = static_cast<size_t>(item.itemData);
  const TStackRow* stackRow =
      tab_ == rtCallStack && index < stackRows_.size() ? &stackRows_[index] : nullptr;
  if (stackRow && stackRow->kind == TRowKind::Group) {
    // Centres the fold box. Example: an 18 px row gives (18 - 13) / 2 = 2 px from the top. The
    // text then starts 23 px in: 4 + 13 + 6.
    int boxTop = row.top + (row.bottom - row.top - kFoldBoxSize) / 2;
    images_.DrawFoldBox(dc, folded_[stackRow->group], row.left + 4, boxTop);
    RECT text = row;
    text.left += 4 + kFoldBoxSize + 6;
    SetTextColor(dc, GroupTextColour(stackRow->groupKind));
    DrawTextA(dc, stackRow->text.c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    RECT band{row.left, row.bottom - 2, row.right, row.bottom};
    FillColour(dc, band, kGroupBand);
  } else if (!stackRow || stackRow->kind == TRowKind::Entry) {
    TRowImage image = TRowImage::None;
    if (stackRow) {
      image = stackRow->image;
    } else if (tab_ == rtModules && index < tableRows_.size() && tableRows_[index].size() > 1) {
      // For the modules tab, the icon is chosen from the second column's text.
      image = ModuleImage(tableRows_[index][1]);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    int x = row.left;
    int columns = kTabs[tab_].columnCount;
    for (int c = 0; c < columns; ++c) {
      // Live column widths are used, so drawing follows the user's resizing. Each cell is inset 4
      // px on the left and 2 px on the right.
      int width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
      RECT cell{x + 4, row.top, x + width - 2, row.bottom};
      if (c == 0 && image != TRowImage::None) {
        // The icon is centred vertically and the first column's text shifted 20 px past it.
        images_.Draw(dc, image, cell.left, row.top + (row.bottom - row.top - 16) / 2);
        cell.left += 20;
      }
      const std::string* text = nullptr;
      if (stackRow) {
        text = &stackRow->cells[c];
      } else if (index < tableRows_.size() && static_cast<size_t>(c) < tableRows_[index].size()) {
        text = &tableRows_[index][c];
      }
      if (text) {
        DrawTextA(dc, text->c_str(), -1, &cell,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      x += width;
    }
    RECT line{row.left, row.bottom - 1, row.right, row.bottom};
    FillColour(dc, line, kEntryLine);
  }
  if (item.itemState & ODS_FOCUS) {
    // The frame is darker while the list itself has keyboard focus.
    FrameColour(dc, row, GetFocus() == list ? kFocusFrame : kFocusFrameInactive);
  }
}

void TReportPage::ToggleFold(int item, POINT click) {
  if (tab_ != rtCallStack || item < 0) {
    return;
  }
  LVITEMA query{};
  query.mask = LVIF_PARAM;
  query.iItem = item;
  SendMessageA(Control(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
  // Maps the clicked list item back to its stackRows_ index; only group rows fold.
  size_t index = static_cast<size_t>(query.lParam);
  if (index >= stackRows_.size() || stackRows_[index].kind != TRowKind::Group) {
    return;
  }
  RECT bounds{};
  // LVM_GETITEMRECT reads which part of the item to measure from the rectangle's left field.
  bounds.left = LVIR_BOUNDS;
  SendMessageA(Control(), LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
  // Only clicks over the fold box count. Example: with bounds.left 0, a click at x = 19 toggles
  // and one at x = 20 does not.
  if (click.x > bounds.left + 4 + kFoldBoxSize + 2) {
    return;
  }
  int group = stackRows_[index].group;
  // The flag is per group, and the list is rebuilt so that group's entries appear or disappear.
  folded_[group] = !folded_[group];
  ShowStackRows();
}

void TReportPage::AskForSourceLine(int item) {
  if (tab_ != rtCallStack || item < 0) {
    return;
  }
  LVITEMA query{};
  query.mask = LVIF_PARAM;
  query.iItem = item;
  SendMessageA(Control(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
  size_t index = static_cast<size_t>(query.lParam);
  // Only entry rows with a non-empty sixth cell send a request.
  if (index >= stackRows_.size() || stackRows_[index].kind != TRowKind::Entry ||
      stackRows_[index].cells[5].empty()) {
    return;
  }
  const TStackRow& row = stackRows_[index];
  // The slot name comes from the process found by DevelopmentEnvironmentProcess, which is 0 when
  // none is found. When the slot cannot be opened, nothing is sent.
  std::string slot = SourceLineMailslot(DevelopmentEnvironmentProcess());
  UniqueFile file(CreateFileA(slot.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    return;
  }
  std::vector<uint8_t> record =
      SourceLineRequest(row.cells[2], row.cells[3], row.cells[4], row.cells[5], row.buildDate);
  DWORD written = 0;
  // The record holds cells 2 to 5 and the row's build date; the write result is not checked.
  WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

bool TReportPage::Handle(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise();
      result = FALSE;
      return true;
    case WM_SIZE: {
      RECT client;
      GetClientRect(window_, &client);
      // Lays out a 16 px caption strip and the control below it, with 4 px margins. Example: a
      // 400×300 client gives a control at (4, 22) sized 392×274.
      MoveWindow(GetDlgItem(window_, kCaption), 4, 4, client.right - 8, 16, TRUE);
      MoveWindow(Control(), 4, 22, client.right - 8, client.bottom - 26, TRUE);
      return true;
    }
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Notifications from other controls are left to the default handling.
      if (header->hwndFrom != Control()) {
        return false;
      }
      // A single click may toggle folding; activation, by double-click or Enter, asks for the
      // source line.
      if (header->code == NM_CLICK) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        ToggleFold(click->iItem, click->ptAction);
        return true;
      }
      if (header->code == LVN_ITEMACTIVATE) {
        AskForSourceLine(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace tessalo

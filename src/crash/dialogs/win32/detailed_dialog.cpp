/*
 * Runs the detailed report dialog, which switches between a compact view showing the message and a
 * resizable detailed view with report tabs. Initialise fills texts, check boxes, the optional
 * support link and the tabs. SetMode then picks the view and sizes the window, by SizeCompact or
 * from the saved box, before Arrange places every control from the client size; WM_SIZE reruns
 * Arrange. SelectTab replaces the one report page, and SaveCoordinates writes the copied ini
 * settings back whenever the detailed view is left or closed. Close turns the check boxes into the
 * choices.
 */
#include "crash/dialogs/win32/detailed_dialog.h"

#include <shellapi.h>

#include <algorithm>

#include "crash/dialogs/dialog_placement.h"

namespace tessalo {
namespace {

enum : int {
  kHeader = 101,
  kOk = 102,
  kExitButton = 103,
  kDetails = 104,
  kCustom = 105,
  kSupportLink = 106,  // made at run time
  kTabs = 1000,
  kSeparator = 2000,
  kSendCheck = 3000,
  kScreenshotCheck = 4000,
  kCopyCheck = 5000,
};

// Layout sizes are in pixels, not dialog units.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 23;
constexpr int kCheckHeight = 18;
constexpr int kLinkHeight = 18;
// Posted rather than applied at once, so maximising happens after the current sizing and arranging
// are done.
constexpr UINT kApplyWindowState = WM_APP + 2;
constexpr COLORREF kOwnBackground = RGB(212, 208, 200);
// Text index for each tab value, looked up by the entries of tabs_.
constexpr int kTabTexts[] = {5, 7, 9, 11, 13, 15};

// Clamps negative sizes to 0, which a very small client area can produce.
void Place(HWND control, int x, int y, int width, int height) {
  MoveWindow(control, x, y, std::max(0, width), std::max(0, height), FALSE);
}

// Reads the control's own WS_VISIBLE style rather than calling IsWindowVisible, so the answer
// holds while the dialog itself is not yet visible.
bool IsShown(HWND control) {
  return GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE;
}

// Scales each channel and truncates: RGB(130, 154, 194) by 0.96 gives RGB(124, 147, 186).
COLORREF Darker(COLORREF colour, double factor) {
  return RGB(static_cast<int>(GetRValue(colour) * factor),
             static_cast<int>(GetGValue(colour) * factor),
             static_cast<int>(GetBValue(colour) * factor));
}

}  // namespace

// settings_ is a copy of the ini's values, changed in place when coordinates are saved. The
// detailed start comes from either the argument or the dialog flag.
TDetailedDialog::TDetailedDialog(const TDialogContext& context, const TFaultlogIni& ini,
                                 bool startDetailed)
    : context_(context),
      texts_(context.options->texts),
      ini_(ini),
      settings_(ini.Read()),
      rules_(DialogRulesOf(*context.options, context.exceptionCount, context.duplicate)),
      ownLook_(context.options->dialogFlags & dialog_flags::kOwnLook),
      startDetailed_(startDetailed ||
                     (context.options->dialogFlags & dialog_flags::kStartDetailed)),
      behaviour_(context.options->dialogTimeout,
                 context.options->dialogFlags & dialog_flags::kStayOnTop) {}

TDetailedDialog::~TDetailedDialog() = default;

bool TDetailedDialog::Show(HWND owner, TDialogChoices& choices) {
  choices_ = &choices;
  return RunModal("FL_Dialog", owner) != -1;
}

void TDetailedDialog::SetTexts() {
  const TFaultOptionsData& options = *context_.options;
  SetWindowTextA(Window(), texts_[3].c_str());
  SetDlgItemTextA(Window(), kExitButton,
                  texts_[options.exitChoice == faTerminate ? 18 : 19].c_str());
  SetDlgItemTextA(Window(), kCustom, texts_[21].c_str());
  SetDlgItemTextA(Window(), kOk, texts_[17].c_str());
  SetDlgItemTextA(Window(), kSendCheck, texts_[22].c_str());
  SetDlgItemTextA(Window(), kScreenshotCheck, texts_[23].c_str());
  SetDlgItemTextA(Window(), kCopyCheck, texts_[24].c_str());
}

void TDetailedDialog::Initialise() {
  const TFaultOptionsData& options = *context_.options;
  fonts_ = TDialogFonts::Make();
  ownBackground_.Reset(CreateSolidBrush(kOwnBackground));
  errorSign_.Reset(static_cast<HBITMAP>(
      LoadImageA(ReportResources(), "FL_Error", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  SetTexts();
  SendMessageA(Item(kHeader), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.bold.Get()), FALSE);

  ShowWindow(Item(kExitButton), rules_.exitChoice ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Item(kCustom), rules_.customButton ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Item(kSendCheck), rules_.offerSending ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Item(kScreenshotCheck), rules_.screenshotOption ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Item(kCopyCheck), rules_.copyOption ? SW_SHOWNA : SW_HIDE);
  // The screenshot box starts checked only if choices_ already says send and the flag asks for it.
  // It is usable only while the send box starts checked.
  bool sendChecked = options.dialogFlags & dialog_flags::kSendChecked;
  CheckDlgButton(Window(), kSendCheck, sendChecked ? BST_CHECKED : BST_UNCHECKED);
  bool screenshotChecked =
      choices_->send && (options.dialogFlags & dialog_flags::kScreenshotChecked);
  CheckDlgButton(Window(), kScreenshotCheck, screenshotChecked ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(Item(kScreenshotCheck), sendChecked);
  CheckDlgButton(Window(), kCopyCheck, BST_UNCHECKED);
  // Hidden check boxes are disabled too, so keyboard focus cannot reach them.
  for (HWND check : {Item(kSendCheck), Item(kScreenshotCheck), Item(kCopyCheck)}) {
    if (!IsShown(check)) {
      EnableWindow(check, FALSE);
    }
  }

  // The link exists only when a support link is configured; otherwise supportLink_ stays null,
  // which Arrange, BottomAreaHeight and the colour handling test for.
  if (!options.supportLink.empty()) {
    supportLink_ = CreateWindowExA(
        0, "STATIC", texts_[25].c_str(), WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_RIGHT, 0, 0, 0, 0,
        Window(), reinterpret_cast<HMENU>(kSupportLink), ReportResources(), nullptr);
    SendMessageA(supportLink_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.underlined.Get()),
                 FALSE);
  }

  {
    ScopedGetDc dc(Window());
    ScopedSelectObject font(dc.Get(),
                            reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0)));
    // checkWidth_ is the widest of the three check texts in the dialog font, plus 24 pixels for
    // the box and gap.
    for (int text : {22, 23, 24}) {
      SIZE size{};
      GetTextExtentPoint32A(dc.Get(), texts_[text].c_str(), static_cast<int>(texts_[text].size()),
                            &size);
      checkWidth_ = std::max(checkWidth_, static_cast<int>(size.cx) + 24);
    }
  }

  HWND tabControl = Item(kTabs);
  tabs_ = DetailedTabs(options);
  // Tab positions follow tabs_, so a position from the tab control indexes tabs_ directly.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(texts_[kTabTexts[tabs_[i]]].c_str());
    SendMessageA(tabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }

  TDialogBehaviour::ApplyCaption(Window(), ownLook_);
  // SetMode runs before any page exists; SelectTab then creates the first page and hides it if the
  // view is compact.
  SetMode(startDetailed_);
  SelectTab(FirstTabPosition(tabs_, options.firstTab));
  behaviour_.Start(Window());
  SetFocus(Item(kOk));
}

void TDetailedDialog::SelectTab(int position) {
  HWND tabControl = Item(kTabs);
  SendMessageA(tabControl, TCM_SETCURSEL, position, 0);
  // The old page is destroyed before the new one is made, so two pages never exist together; if
  // Create fails, no page remains.
  page_.reset();
  page_ = std::make_unique<TReportPage>(static_cast<TReportTab>(tabs_[position]), context_,
                                        settings_, images_);
  if (!page_->Create(tabControl)) {
    page_.reset();
    return;
  }
  if (!detailed_) {
    ShowWindow(page_->Window(), SW_HIDE);
  }
}

int TDetailedDialog::VisibleButtonCount() const {
  int count = 0;
  for (int id : {kOk, kDetails, kExitButton, kCustom}) {
    count += IsShown(Item(id)) ? 1 : 0;
  }
  return count;
}

// In a narrow window the buttons go below the check boxes instead of beside them.
bool TDetailedDialog::ButtonsBelowChecks(int clientWidth) const {
  // Buttons are laid right to left with 6-pixel gaps. With a 400-pixel client and three buttons,
  // the row starts at 400 − 8 − 3 × 86 + 6 = 140; checks 150 wide need 8 + 150 + 8 = 166, so the
  // buttons go below.
  int buttonsLeft = clientWidth - kMargin - VisibleButtonCount() * (kButtonWidth + 6) + 6;
  return VisibleCheckCount() > 0 && kMargin + checkWidth_ + 8 > buttonsLeft;
}

int TDetailedDialog::BottomAreaHeight(int clientWidth) const {
  int buttons = kButtonHeight + (supportLink_ ? kLinkHeight : 0);
  int checks = VisibleCheckCount() * kCheckHeight;
  // Stacked, the area is the checks, a 4-pixel gap and the button rows; side by side, it is the
  // taller of the two. Three checks (54) and buttons with a link (41) give 99 stacked or 54 side
  // by side.
  return ButtonsBelowChecks(clientWidth) ? checks + 4 + buttons : std::max(buttons, checks);
}

int TDetailedDialog::VisibleCheckCount() const {
  int count = 0;
  for (int id : {kSendCheck, kScreenshotCheck, kCopyCheck}) {
    count += IsShown(Item(id)) ? 1 : 0;
  }
  return count;
}

void TDetailedDialog::SetMode(bool detailed) {
  // Coordinates are saved while the window still has its detailed size, before any restore.
  if (detailed_ && !detailed) {
    SaveCoordinates();
  }
  // A maximised detailed window is restored first, so the new size and frame apply to a normal
  // window.
  if (detailed_ && IsZoomed(Window())) {
    ShowWindow(Window(), SW_RESTORE);
  }
  detailed_ = detailed;
  LONG_PTR style = GetWindowLongPtrA(Window(), GWL_STYLE);
  // Only the detailed view can be resized or maximised; SWP_FRAMECHANGED makes the new style take
  // effect.
  style = detailed ? (style | WS_THICKFRAME | WS_MAXIMIZEBOX)
                   : (style & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
  SetWindowLongPtrA(Window(), GWL_STYLE, style);
  SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  // The compact view shows the message in the header; the detailed view shows text 4 there, with
  // the tabs below.
  SetDlgItemTextA(Window(), kHeader, detailed ? texts_[4].c_str() : context_.message.c_str());
  std::string details = detailed ? "<< " + texts_[20] : texts_[20] + " >>";
  SetDlgItemTextA(Window(), kDetails, details.c_str());
  int show = detailed ? SW_SHOWNA : SW_HIDE;
  ShowWindow(Item(kTabs), show);
  if (page_) {
    ShowWindow(page_->Window(), show);
  }

  if (detailed) {
    RECT work = TDialogBehaviour::ActiveWorkArea();
    // The detailed box comes from the saved settings, fitted within the active monitor's work
    // area.
    TScreenBox box = DetailedWindowBox(
        settings_, {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(Window(), nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (settings_.windowState == kWindowStateMaximized) {
      PostMessageA(Window(), kApplyWindowState, 0, 0);
    }
  } else {
    SizeCompact();
  }
  Arrange();
  InvalidateRect(Window(), nullptr, TRUE);
}

void TDetailedDialog::SizeCompact() {
  // The message decides the width: its widest line, within 340 to 640 pixels.
  ScopedGetDc dc(Window());
  ScopedSelectObject selected(dc.Get(), fonts_.bold.Get());
  RECT measure{0, 0, 0, 0};
  // Without word wrap, DT_CALCRECT gives the widest line; the extra 40 pixels leave room for the
  // error sign.
  DrawTextA(dc.Get(), context_.message.c_str(), -1, &measure, DT_CALCRECT | DT_NOPREFIX);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Window(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(Window(), GWL_EXSTYLE)));
  int frameWidth = frame.right - frame.left;
  int width = CompactWindowWidth(measure.right + 40 + kMargin, frameWidth);
  // The message is then wrapped to the chosen width to find its height, clamped to 32 to 200
  // pixels. A 48-pixel text with a 54-pixel bottom area gives a client height of 8 + 48 + 14 + 54
  // + 8 = 132.
  int textWidth = width - frameWidth - 40 - 2 * kMargin;
  RECT text{0, 0, textWidth, 0};
  DrawTextA(dc.Get(), context_.message.c_str(), -1, &text,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  int headerBottom = kMargin + std::clamp<int>(text.bottom, 32, 200);
  int bottomArea = BottomAreaHeight(width - frameWidth);
  int clientHeight = headerBottom + 14 + bottomArea + kMargin;
  int height = clientHeight + (frame.bottom - frame.top);
  RECT work = TDialogBehaviour::ActiveWorkArea();
  TScreenBox box = CentredIn({work.left, work.top, work.right - work.left, work.bottom - work.top},
                             width, height);
  SetWindowPos(Window(), nullptr, box.left, box.top, box.width, box.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDetailedDialog::Arrange() {
  RECT client;
  GetClientRect(Window(), &client);
  int width = client.right;
  int height = client.bottom;
  int bottomArea = BottomAreaHeight(width);
  // Everything is placed from the client size. The bottom area sits above the lower margin, and
  // the buttons start at its top or below the stacked checks. With a 300-pixel client and a
  // 54-pixel area, bottomTop is 238, the separator is at 232 and the detailed tabs span 46 to 226.
  int bottomTop = height - kMargin - bottomArea;
  int buttonTop =
      ButtonsBelowChecks(width) ? bottomTop + VisibleCheckCount() * kCheckHeight + 4 : bottomTop;

  int headerHeight = 32;
  if (!detailed_) {
    // In the compact view the header grows to fill the space down to 14 pixels above the bottom
    // area, which leaves room for the separator.
    headerHeight = std::max(32, bottomTop - 14 - kMargin);
  }
  Place(Item(kHeader), kMargin + 40, kMargin, width - 2 * kMargin - 40, headerHeight);
  int headerBottom = kMargin + headerHeight;
  Place(Item(kSeparator), kMargin, bottomTop - 6, width - 2 * kMargin, 2);
  Place(Item(kTabs), kMargin, headerBottom + 6, width - 2 * kMargin,
        bottomTop - 12 - (headerBottom + 6));
  if (page_) {
    page_->Fit();
  }

  int checkTop = bottomTop;
  for (int id : {kSendCheck, kScreenshotCheck, kCopyCheck}) {
    if (IsShown(Item(id))) {
      Place(Item(id), kMargin, checkTop, checkWidth_, kCheckHeight - 2);
      checkTop += kCheckHeight;
    }
  }
  // Buttons go right to left in the order OK, details, exit, custom, so OK is rightmost; hidden
  // buttons take no slot.
  int x = width - kMargin - kButtonWidth;
  for (int id : {kOk, kDetails, kExitButton, kCustom}) {
    if (IsShown(Item(id))) {
      Place(Item(id), x, buttonTop, kButtonWidth, kButtonHeight);
      x -= kButtonWidth + 6;
    }
  }
  if (supportLink_) {
    // The support link takes the right half of the row under the buttons.
    Place(supportLink_, width / 2, buttonTop + kButtonHeight + 2, width / 2 - kMargin,
          kLinkHeight - 2);
  }
  InvalidateRect(Window(), nullptr, TRUE);
}

void TDetailedDialog::SaveCoordinates() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // rcNormalPosition keeps the restored size even when the window is maximised or minimised; the
  // state itself is stored separately.
  GetWindowPlacement(Window(), &placement);
  const RECT& normal = placement.rcNormalPosition;
  settings_.width = normal.right - normal.left;
  settings_.height = normal.bottom - normal.top;
  settings_.left = normal.left;
  settings_.top = normal.top;
  settings_.windowState = IsZoomed(Window())   ? kWindowStateMaximized
                          : IsIconic(Window()) ? kWindowStateMinimized
                                               : kWindowStateNormal;
  if (page_) {
    // The page's column widths are stored before the settings are written to the ini.
    page_->StoreColumnWidths();
  }
  ini_.WriteCoordinates(settings_);
}

void TDetailedDialog::Close(bool exitRequested, bool cancelled) {
  if (detailed_) {
    SaveCoordinates();
  }
  // Sending needs the offer and its box checked, and never holds on a cancel; the screenshot needs
  // sending as well.
  bool send = rules_.offerSending && IsDlgButtonChecked(Window(), kSendCheck) == BST_CHECKED;
  choices_->send = !cancelled && send;
  choices_->screenshot = choices_->send && rules_.screenshotOption &&
                         IsDlgButtonChecked(Window(), kScreenshotCheck) == BST_CHECKED;
  choices_->copy =
      !cancelled && rules_.copyOption && IsDlgButtonChecked(Window(), kCopyCheck) == BST_CHECKED;
  choices_->exitRequested = exitRequested && !cancelled;
  choices_->cancelled = cancelled;
  choices_->displayed = behaviour_.Painted();
  // Every close except a cancel returns IDOK, whatever the send choice.
  EndDialog(Window(), cancelled ? IDCANCEL : IDOK);
}

void TDetailedDialog::OpenSupportLink() {
  // The dialog drops its topmost state so the opened link can come to the front.
  SetWindowPos(Window(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShellExecuteA(Window(), "open", context_.options->supportLink.c_str(), nullptr, nullptr,
                SW_SHOWMAXIMIZED);
}

void TDetailedDialog::PaintOwnFrame(bool active) {
  // Paints the whole window through its window DC with the client area clipped out, so only the
  // frame and caption change.
  ScopedWindowDc dc(Window());
  RECT window;
  GetWindowRect(Window(), &window);
  POINT clientOrigin{0, 0};
  ClientToScreen(Window(), &clientOrigin);
  RECT client;
  GetClientRect(Window(), &client);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  // The caption height is the client top's distance from the window top, which includes the top
  // border.
  int captionBottom = clientOrigin.y - window.top;
  RECT clientInWindow{clientOrigin.x - window.left, captionBottom,
                      clientOrigin.x - window.left + client.right, captionBottom + client.bottom};
  ExcludeClipRect(dc.Get(), clientInWindow.left, clientInWindow.top, clientInWindow.right,
                  clientInWindow.bottom);

  RECT whole{0, 0, width, height};
  FillRect(dc.Get(), &whole, ownBackground_.Get());
  COLORREF colour = active ? RGB(130, 154, 194) : RGB(151, 151, 151);
  // Caption bands are 2 pixels high, each 4% darker than the one above.
  for (int y = 0; y < captionBottom; y += 2) {
    UniqueBrush band(CreateSolidBrush(colour));
    RECT line{0, y, width, std::min(y + 2, captionBottom)};
    FillRect(dc.Get(), &line, band.Get());
    colour = Darker(colour, 0.96);
  }
  UniqueBrush outline(CreateSolidBrush(RGB(64, 64, 64)));
  FrameRect(dc.Get(), &whole, outline.Get());

  // Captions longer than 255 characters are cut.
  char caption[256] = {};
  GetWindowTextA(Window(), caption, sizeof caption);
  ScopedSelectObject font(dc.Get(), fonts_.caption.Get());
  SetBkMode(dc.Get(), TRANSPARENT);
  RECT text{6, 0, width - 6, captionBottom};
  // Active captions get a dark shadow one pixel down and to the right, under white text; inactive
  // ones are light grey with no shadow.
  if (active) {
    RECT shadow = text;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc.Get(), RGB(32, 40, 56));
    DrawTextA(dc.Get(), caption, -1, &shadow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SetTextColor(dc.Get(), active ? RGB(255, 255, 255) : RGB(224, 224, 224));
  DrawTextA(dc.Get(), caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool TDetailedDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise();
      result = FALSE;
      return true;
    case kApplyWindowState:
      ShowWindow(Window(), SW_MAXIMIZE);
      return true;
    case WM_PAINT: {
      ScopedPaint paint(Window());
      if (errorSign_) {
        UniqueMemoryDc source(CreateCompatibleDC(paint.Dc()));
        ScopedSelectObject selected(source.Get(), errorSign_.Get());
        // The sign fills a 32-pixel box at the top-left margin, left of the header, which starts
        // 40 pixels further in.
        BitBlt(paint.Dc(), kMargin, kMargin, 32, 32, source.Get(), 0, 0, SRCCOPY);
      }
      behaviour_.NotePainted();
      if (context_.painted) {
        context_.painted();
      }
      return true;
    }
    case WM_NCPAINT:
      if (!ownLook_) {
        return false;
      }
      PaintOwnFrame(active_);
      return true;
    case WM_NCACTIVATE:
      if (!ownLook_) {
        return false;
      }
      // Remembers the state for later WM_NCPAINT messages; TRUE lets the activation change go
      // ahead.
      active_ = wParam != FALSE;
      PaintOwnFrame(active_);
      result = TRUE;
      return true;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      auto dc = reinterpret_cast<HDC>(wParam);
      // The support link gets blue text. With the own look, every dialog, static and button
      // background uses the own brush; otherwise only the link is handled, with the button-face
      // brush.
      bool link = reinterpret_cast<HWND>(lParam) == supportLink_ && supportLink_;
      if (!ownLook_ && !link) {
        return false;
      }
      if (link) {
        SetTextColor(dc, RGB(0, 0, 255));
      }
      SetBkMode(dc, TRANSPARENT);
      result = reinterpret_cast<INT_PTR>(ownLook_ ? ownBackground_.Get()
                                                  : GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    case WM_SETCURSOR:
      if (supportLink_ && reinterpret_cast<HWND>(wParam) == supportLink_) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        result = TRUE;
        return true;
      }
      return false;
    case WM_SIZE:
      Arrange();
      return true;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      // The smallest size the user can drag the window to.
      limits->ptMinTrackSize = {340, 240};
      return true;
    }
    case WM_TIMER:
      switch (behaviour_.OnTimer(wParam)) {
        // A dialog that never painted ends without reading any control; a timeout closes it as a
        // cancel.
        case TBehaviourEvent::NeverPainted:
          choices_->displayed = false;
          EndDialog(Window(), IDCANCEL);
          break;
        case TBehaviourEvent::TimedOut:
          Close(false, true);
          break;
        case TBehaviourEvent::None:
          break;
      }
      return true;
    case WM_NOTIFY: {
      behaviour_.NoteInput();
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A tab change swaps the page for the newly selected tab.
      if (header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
        SelectTab(static_cast<int>(SendMessageA(Item(kTabs), TCM_GETCURSEL, 0, 0)));
        return true;
      }
      return false;
    }
    case WM_COMMAND:
      behaviour_.NoteInput();
      switch (LOWORD(wParam)) {
        case kOk:
          Close(false, false);
          return true;
        case kExitButton:
          Close(true, false);
          return true;
        case IDCANCEL:
          Close(false, true);
          return true;
        case kDetails:
          SetMode(!detailed_);
          return true;
        case kCustom:
          if (context_.customButtonClick && context_.customButtonClick()) {
            Close(false, false);
          }
          return true;
        case kSendCheck:
          // The screenshot box follows the send box, and stays disabled while hidden.
          EnableWindow(Item(kScreenshotCheck),
                       IsShown(Item(kScreenshotCheck)) &&
                           IsDlgButtonChecked(Window(), kSendCheck) == BST_CHECKED);
          return true;
        case kSupportLink:
          if (HIWORD(wParam) == STN_CLICKED) {
            OpenSupportLink();
          }
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace tessalo

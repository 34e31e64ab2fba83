/*
 * Runs the classic send-report dialog from its template. Construction fixes the rules that decide
 * which parts show, and the timeout behaviour. Show stores the caller's choices and runs the modal
 * loop, and Handle drives everything else. WM_INITDIALOG fills texts and fonts, adds the steps
 * label and calls LayOut, which measures texts in dialog units, takes boxes from
 * LayOutClassicDialog and converts them to pixels. Every exit, whether by button, link, custom
 * button or timeout, goes through TryClose, which copies the controls' state into the choices
 * before ending the dialog.
 */
#include "crash/dialogs/win32/classic_dialog.h"

#include <algorithm>

#include "crash/dialogs/classic_layout.h"
#include "crash/dialogs/email_field.h"

namespace tessalo {
namespace {

// Control ids of the dialog template; each control is found through Item.
enum : int {
  kHeader = 102,
  kMessage = 103,
  kExitCheck = 104,
  kSendingTitle = 105,
  kSendingText = 106,
  kLinkText = 107,
  kLink = 108,
  kSteps = 109,
  kEmailLabel = 110,
  kEmail = 111,
  kSendButton = 1000,
  kSecondButton = 1001,
  kCustomButton = 1002,
  kStepsLabel = 1100,  // not in the template: made at run time
};

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// Reads a control's text into a buffer with room for the terminator, then drops the terminator.
std::string TextOf(HWND control) {
  int length = GetWindowTextLengthA(control);
  std::string text(length + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  text.resize(length);
  return text;
}

}  // namespace

TClassicDialog::TClassicDialog(const TDialogContext& context, const TFaultlogIni& settings)
    : context_(context),
      texts_(context.options->texts),
      settings_(settings),
      rules_(DialogRulesOf(*context.options, context.exceptionCount, context.duplicate)),
      behaviour_(context.options->dialogTimeout,
                 context.options->dialogFlags & dialog_flags::kStayOnTop) {}

// RunModal's -1 means the dialog was never created. choices_ must be set first, because
// Initialise's later handlers and TryClose write through it.
bool TClassicDialog::Show(HWND owner, TDialogChoices& choices) {
  choices_ = &choices;
  return RunModal("FL_MS_Dialog", owner) != -1;
}

// MapDialogRect converts dialog units to pixels for the dialog's font, so all layout numbers
// passed here are in units.
RECT TClassicDialog::ToPixels(int x, int y, int width, int height) {
  RECT rect{x, y, x + width, y + height};
  MapDialogRect(Window(), &rect);
  return rect;
}

// Measures word-wrapped text at the given width, then converts its pixel height back to units,
// rounding up, with a minimum of one 8-unit line. If 8 units are 13 pixels, text 39 pixels tall
// gives (312 + 12) / 13 = 24 units.
int TClassicDialog::TextHeightInUnits(const std::string& text, HFONT font, int widthInUnits) {
  RECT area = ToPixels(0, 0, widthInUnits, 8);
  int lineHeight = static_cast<int>(area.bottom);
  ScopedGetDc dc(Window());
  ScopedSelectObject selected(dc.Get(), font);
  area.bottom = 0;
  DrawTextA(dc.Get(), text.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  int height = static_cast<int>(area.bottom);
  return std::max(8, (height * 8 + lineHeight - 1) / std::max(1, lineHeight));
}

// Converts the pixel width to horizontal units using the pixel size of 4 units, rounding up, plus
// one unit spare. If 4 units are 7 pixels, 100 pixels gives (400 + 6) / 7 = 58, plus 1 = 59.
int TClassicDialog::TextWidthInUnits(const std::string& text, HFONT font) {
  RECT unit = ToPixels(0, 0, 4, 8);
  ScopedGetDc dc(Window());
  ScopedSelectObject selected(dc.Get(), font);
  SIZE size{};
  GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  int unitWidth = std::max(1, static_cast<int>(unit.right));
  return (static_cast<int>(size.cx) * 4 + unitWidth - 1) / unitWidth + 1;
}

void TClassicDialog::Initialise() {
  const TFaultOptionsData& options = *context_.options;
  fonts_ = TDialogFonts::Make();
  white_.Reset(CreateSolidBrush(RGB(255, 255, 255)));
  errorSign_.Reset(static_cast<HBITMAP>(
      LoadImageA(ReportResources(), "FL_Error", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));

  // Caption, headings and buttons take their words from the customized texts. The exit check shows
  // text 28 when the exit choice terminates, else 27.
  SetWindowTextA(Window(), texts_[3].c_str());
  SetDlgItemTextA(Window(), kHeader, texts_[26].c_str());
  SendMessageA(Item(kHeader), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.bold.Get()), FALSE);
  SetDlgItemTextA(Window(), kMessage, context_.message.c_str());
  SetDlgItemTextA(Window(), kExitCheck,
                  texts_[options.exitChoice == faTerminate ? 28 : 27].c_str());
  SetDlgItemTextA(Window(), kSendingTitle, texts_[29].c_str());
  SendMessageA(Item(kSendingTitle), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.bold.Get()), FALSE);
  SetDlgItemTextA(Window(), kSendingText, texts_[30].c_str());
  SetDlgItemTextA(Window(), kLinkText, texts_[31].c_str());
  SetDlgItemTextA(Window(), kLink, texts_[32].c_str());
  SendMessageA(Item(kLink), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.underlined.Get()), FALSE);
  SetDlgItemTextA(Window(), kSteps, context_.steps.c_str());
  SetDlgItemTextA(Window(), kEmailLabel, texts_[34].c_str());
  // The e-mail field starts with the address saved in the ini settings.
  SetDlgItemTextA(Window(), kEmail, settings_.Read().email.c_str());
  SetDlgItemTextA(Window(), kCustomButton, texts_[21].c_str());
  SetDlgItemTextA(Window(), kSendButton, texts_[35].c_str());
  SetDlgItemTextA(Window(), kSecondButton, texts_[rules_.offerSending ? 36 : 17].c_str());

  // The steps label has no place in the template; it shares the dialog's font.
  HWND stepsLabel =
      CreateWindowExA(0, "STATIC", texts_[33].c_str(), WS_CHILD | SS_LEFT, 0, 0, 0, 0, Window(),
                      reinterpret_cast<HMENU>(kStepsLabel), ReportResources(), nullptr);
  SendMessageA(stepsLabel, WM_SETFONT, SendMessageA(Window(), WM_GETFONT, 0, 0), FALSE);
  // The new label is inserted right after the link in the z order, which the dialog manager also
  // follows for tab order.
  SetWindowPos(stepsLabel, Item(kLink), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  TDialogBehaviour::ApplyCaption(Window(), false);
  // LayOut must come before centring, since it sets the window's size.
  LayOut();
  TDialogBehaviour::CentreOnActiveMonitor(Window());
  behaviour_.Start(Window());

  // When sending is not offered, LayOut hides the send button, so the default push button moves to
  // the second button and Enter activates that.
  HWND focus = Item(rules_.offerSending ? kSendButton : kSecondButton);
  if (!rules_.offerSending) {
    SendMessageA(Item(kSendButton), BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    SendMessageA(Window(), DM_SETDEFID, kSecondButton, 0);
    SendMessageA(Item(kSecondButton), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
  }
  SetFocus(focus);
}

void TClassicDialog::LayOut() {
  TClassicParts parts;
  parts.exitChoice = rules_.exitChoice;
  parts.offerSending = rules_.offerSending;
  parts.detailsLink = rules_.detailsLink;
  parts.askSteps = rules_.askSteps;
  parts.emailField = rules_.emailField;
  parts.customButton = rules_.customButton;
  // Text heights are measured at fixed widths of 356 and 397 units and handed to the layout in
  // units, along with the two link widths.
  parts.headerTextHeight = TextHeightInUnits(texts_[26], fonts_.bold.Get(), 356);
  parts.sendingTextHeight = TextHeightInUnits(
      texts_[30], reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0)), 397);
  parts.linkTextWidth = TextWidthInUnits(
      texts_[31], reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0)));
  parts.linkWidth = TextWidthInUnits(texts_[32], fonts_.underlined.Get());
  TClassicLayout layout = LayOutClassicDialog(parts);

  // Hidden controls are also disabled so they cannot take focus or answer keys. Shown ones are
  // moved without repainting and shown without activation.
  auto place = [&](int id, const TDialogRect& box, bool shown) {
    HWND control = Item(id);
    if (!shown) {
      ShowWindow(control, SW_HIDE);
      EnableWindow(control, FALSE);
      return;
    }
    RECT pixels = ToPixels(box.x, box.y, box.width, box.height);
    MoveWindow(control, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, FALSE);
    ShowWindow(control, SW_SHOWNA);
  };
  place(kHeader, layout.header, true);
  place(kMessage, layout.message, true);
  place(kExitCheck, layout.exitCheck, parts.exitChoice);
  place(kSendingTitle, layout.sendingTitle, parts.offerSending);
  place(kSendingText, layout.sendingText, parts.offerSending);
  place(kLinkText, layout.linkText, parts.detailsLink);
  place(kLink, layout.link, parts.detailsLink);
  place(kStepsLabel, layout.stepsLabel, parts.askSteps);
  place(kSteps, layout.steps, parts.askSteps);
  place(kEmailLabel, layout.emailLabel, parts.emailField);
  place(kEmail, layout.email, parts.emailField);
  place(kCustomButton, layout.customButton, parts.customButton);
  place(kSendButton, layout.sendButton, parts.offerSending);
  place(kSecondButton, layout.secondButton, true);

  band_ = ToPixels(layout.band.x, layout.band.y, layout.band.width, layout.band.height);
  sign_ = ToPixels(layout.icon.x, layout.icon.y, layout.icon.width, layout.icon.height);
  // The client area is kClassicWidth by clientHeight units; AdjustWindowRectEx adds the frame and
  // caption for the current styles, so the outer size fits it.
  RECT client = ToPixels(0, 0, kClassicWidth, layout.clientHeight);
  AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrA(Window(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(Window(), GWL_EXSTYLE)));
  SetWindowPos(Window(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TClassicDialog::Paint() {
  ScopedPaint paint(Window());
  HDC dc = paint.Dc();
  // The band is filled white and outlined in black; the error bitmap is drawn at the left of its
  // box, centred vertically in the band.
  FillRect(dc, &band_, white_.Get());
  FrameRect(dc, &band_, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (errorSign_) {
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    ScopedSelectObject selected(source.Get(), errorSign_.Get());
    BITMAP info{};
    GetObjectA(errorSign_.Get(), sizeof info, &info);
    int top = band_.top + (band_.bottom - band_.top - info.bmHeight) / 2;
    BitBlt(dc, sign_.left, top, info.bmWidth, info.bmHeight, source.Get(), 0, 0, SRCCOPY);
  }
  // Tells the behaviour that the dialog has painted, which Painted and the never-painted timer
  // event rely on, then calls the caller's paint hook if one is set.
  behaviour_.NotePainted();
  if (context_.painted) {
    context_.painted();
  }
}

bool TClassicDialog::TryClose(bool send, bool cancelled, bool byUser) {
  // The e-mail is checked first, because an invalid address typed by the user stops the close: an
  // error box appears and focus returns to the field. An accepted address goes into the choices
  // and into the ini.
  if (rules_.emailField) {
    std::string address = TrimmedEmail(TextOf(Item(kEmail)));
    switch (CheckEmail(address)) {
      case TEmailCheck::Accepted:
        choices_->email = address;
        settings_.WriteEmail(address);
        break;
      case TEmailCheck::Invalid:
        if (byUser) {
          MessageBoxA(Window(), texts_[157].c_str(), texts_[2].c_str(), MB_OK | MB_ICONERROR);
          SetFocus(Item(kEmail));
          return false;
        }
        break;  // closing by itself drops an address it cannot keep
      case TEmailCheck::Empty:
        break;
    }
  }
  // The steps text is read only when its field is shown.
  if (rules_.askSteps) {
    choices_->steps = TextOf(Item(kSteps));
  }
  choices_->send = send;
  choices_->cancelled = cancelled;
  // Exit needs the check box shown and checked, and no cancel.
  choices_->exitRequested =
      !cancelled && rules_.exitChoice && IsDlgButtonChecked(Window(), kExitCheck) == BST_CHECKED;
  choices_->displayed = behaviour_.Painted();
  // IDOK is returned only when sending, so a plain close and a cancel both return IDCANCEL.
  EndDialog(Window(), send ? IDOK : IDCANCEL);
  return true;
}

void TClassicDialog::CustomButtonClick() {
  // The custom button closes the dialog only when the caller's handler exists and returns true.
  if (context_.customButtonClick && context_.customButtonClick()) {
    TryClose(false, false, true);
  }
}

bool TClassicDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise();
      result = FALSE;  // the focus is set
      return true;
    case WM_PAINT:
      Paint();
      return true;
    case WM_CTLCOLORSTATIC: {
      auto control = reinterpret_cast<HWND>(lParam);
      auto dc = reinterpret_cast<HDC>(wParam);
      // The header is drawn on white with the white brush. The link is drawn in blue, transparent
      // over the button-face brush.
      if (control == Item(kHeader)) {
        SetBkColor(dc, RGB(255, 255, 255));
        result = reinterpret_cast<INT_PTR>(white_.Get());
        return true;
      }
      if (control == Item(kLink)) {
        SetTextColor(dc, kLinkColour);
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
      }
      return false;
    }
    case WM_SETCURSOR:
      // wParam is the window under the cursor; returning TRUE keeps the hand cursor from being
      // reset.
      if (reinterpret_cast<HWND>(wParam) == Item(kLink)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        result = TRUE;
        return true;
      }
      return false;
    case WM_TIMER:
      switch (behaviour_.OnTimer(wParam)) {
        // A dialog that never painted ends at once without reading any control, and is only marked
        // as not displayed.
        case TBehaviourEvent::NeverPainted:
          choices_->displayed = false;
          EndDialog(Window(), IDCANCEL);
          break;
        // A timeout counts as a cancel and as not made by the user, so an invalid address is
        // dropped rather than blocking the close.
        case TBehaviourEvent::TimedOut:
          TryClose(false, true, false);
          break;
        case TBehaviourEvent::None:
          break;
      }
      return true;
    case WM_NOTIFY:
      // Any notification or command counts as input for the timeout behaviour.
      behaviour_.NoteInput();
      return false;
    case WM_COMMAND:
      behaviour_.NoteInput();
      switch (LOWORD(wParam)) {
        case kSendButton:
          // The send button reacts only when sending is on offer.
          if (rules_.offerSending) {
            TryClose(true, false, true);
          }
          return true;
        case kSecondButton:
          TryClose(false, false, true);
          return true;
        case IDCANCEL:
          TryClose(false, true, true);
          return true;
        case kCustomButton:
          CustomButtonClick();
          return true;
        case kLink:
          // The link closes the dialog, keeping the send value already in choices_, then asks for
          // the detailed style next. An invalid address keeps the dialog open and leaves nextStyle
          // unchanged.
          if (HIWORD(wParam) == STN_CLICKED && TryClose(choices_->send, false, true)) {
            choices_->nextStyle = dsDetailed;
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

// The fonts the report dialogs' controls really use, and the dialogs' word that they are
// on the screen.

#include <windows.h>

#include <richedit.h>

#include <atomic>
#include <string>

#include "crash/dialogs/dialog_font_choice.h"
#include "crash/dialogs/win32/dialog_fonts.h"
#include "report_dialogs_fixture.h"

namespace tessalo::testing {
namespace {

// Reads the font the control was given through WM_GETFONT; a null handle means it never got one,
// and the LOGFONT then stays zeroed.
LOGFONTA FontOf(HWND control) {
  LOGFONTA font{};
  auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  EXPECT_NE(handle, nullptr);
  GetObjectA(handle, sizeof font, &font);
  return font;
}

// The screen's vertical pixels per inch, for example 96 at standard scaling; the expected heights
// are derived from it.
int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// A run meant for another system's code page names it; the test then checks that Wine
// really took it over.
class DialogFontsTest : public ReportDialogsTest {
 protected:
  // Checks only when the variable is set; std::stoul throws on a value that is not a number, and a
  // failed ASSERT here ends the test before its body.
  void SetUp() override {
    char expected[16] = {};
    if (GetEnvironmentVariableA("EXPECTED_ANSI_CODE_PAGE", expected, sizeof expected)) {
      ASSERT_EQ(GetACP(), static_cast<UINT>(std::stoul(expected)));
    }
  }
};

struct ControlFont {
  int id;
  bool bold;
  bool underlined;
};

struct DialogFontCase {
  const char* name;
  uint8_t style;
  std::vector<ControlFont> controls;
};

// Opens each style in turn, checks the listed controls' face, height, weight and underline, then
// cancels and waits for the thread, so the next style opens alone.
TEST_F(DialogFontsTest, ControlsUseTheFaceAndSizeChosenForTheSystemsCodePage) {
  const TDialogFontChoice choice = DialogFontChoiceFor(GetACP());
  const int height = FontHeightForPoints(choice.points, ScreenPixelsPerInch());
  const DialogFontCase cases[] = {
      // header, message, link, second button
      {"classic",
       dsClassic,
       {{102, true, false}, {103, false, false}, {108, false, true}, {1001, false, false}}},
      // header, OK, details
      {"detailed", dsDetailed, {{101, true, false}, {102, false, false}, {104, false, false}}},
  };
  for (const DialogFontCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = Open(c.style);
    HWND dialog = run->WaitForDialog("Error occurred");
    ASSERT_NE(dialog, nullptr);
    for (const ControlFont& control : c.controls) {
      SCOPED_TRACE(control.id);
      const LOGFONTA font = FontOf(GetDlgItem(dialog, control.id));
      EXPECT_STREQ(font.lfFaceName, choice.face.c_str());
      EXPECT_EQ(font.lfHeight, height);
      // Bold means a weight of at least FW_BOLD, 700, so a weight of 600 counts as not bold.
      EXPECT_EQ(font.lfWeight >= FW_BOLD, control.bold) << font.lfWeight;
      EXPECT_EQ(font.lfUnderline != 0, control.underlined);
    }
    // Cancel is posted, so the dialog's own thread handles it and the body can return.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run->Finish());
  }
}

// Checks the font objects TDialogFonts::Make builds, with no dialog; the cases hold references
// into fonts and choice, which outlive the loop.
TEST_F(DialogFontsTest, VariantsOfTheMessageFontKeepTheirFaceAndTheScreensSize) {
  const TDialogFontChoice choice = DialogFontChoiceFor(GetACP());
  const int height = FontHeightForPoints(choice.points, ScreenPixelsPerInch());
  const TDialogFonts fonts = TDialogFonts::Make();
  const struct {
    const char* name;
    const UniqueFont& font;
    const std::string& face;
    bool bold;
    bool underlined;
  } cases[] = {
      {"normal", fonts.normal, choice.face, false, false},
      {"bold", fonts.bold, choice.face, true, false},
      {"underlined", fonts.underlined, choice.face, false, true},
      {"bold underlined", fonts.boldUnderlined, choice.face, true, true},
      {"caption", fonts.caption, choice.captionFace, true, false},
      {"fixed", fonts.fixed, choice.fixedFace, false, false},
      {"fixed bold", fonts.fixedBold, choice.fixedFace, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.font);
    LOGFONTA font{};
    // GetObjectA returns zero when it cannot describe the handle.
    ASSERT_TRUE(GetObjectA(c.font.Get(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, c.face.c_str());
    EXPECT_EQ(font.lfHeight, height);
    EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold) << font.lfWeight;
    EXPECT_EQ(font.lfUnderline != 0, c.underlined);
    EXPECT_FALSE(font.lfItalic);
  }
}

TEST_F(DialogFontsTest, ReportPagesShowTheReportInTheFixedFont) {
  const TDialogFontChoice choice = DialogFontChoiceFor(GetACP());
  // Starting detailed on the first tab puts the page up as soon as the dialog is, so no tab has to
  // be clicked.
  options_.dialogFlags |= dialog_flags::kStartDetailed;
  options_.firstTab = 0;
  auto run = Open(dsDetailed);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  // The page is a child dialog inside control 1000, found by the system dialog class.
  HWND page = FindWindowExA(GetDlgItem(dialog, 1000), nullptr, "#32770", nullptr);
  ASSERT_NE(page, nullptr);
  // The page's caption in the dialogs' face, its rich text in the fixed one.
  EXPECT_STREQ(FontOf(GetDlgItem(page, 102)).lfFaceName, choice.face.c_str());
  CHARFORMAT2A format{};
  format.cbSize = sizeof format;
  // An empty selection at the start, so EM_GETCHARFORMAT with SCF_SELECTION reports the format at
  // the first position.
  SendMessageA(GetDlgItem(page, 103), EM_SETSEL, 0, 0);
  SendMessageA(GetDlgItem(page, 103), EM_GETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&format));
  EXPECT_STREQ(format.szFaceName, choice.fixedFace.c_str());
  // Twenty per point: a 10-point choice expects 200.
  EXPECT_EQ(format.yHeight, choice.points * 20);  // twips
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
}

// A new flag and callback for each style; the callback may run on the dialog's thread, hence the
// atomic, and the flag outlives the run that can call it.
TEST_F(DialogFontsTest, EachDialogSaysWhenItHasPainted) {
  for (uint8_t style : {dsClassic, dsDetailed}) {
    SCOPED_TRACE(static_cast<int>(style));
    std::atomic<bool> painted{false};
    context_.painted = [&painted] { painted = true; };
    auto run = Open(style);
    HWND dialog = run->WaitForDialog("Error occurred");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return painted.load(); }));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run->Finish());
    // The dialog thread writes choices_; Finish has returned, so it is read only afterwards.
    EXPECT_TRUE(choices_.displayed);
  }
}

}  // namespace
}  // namespace tessalo::testing

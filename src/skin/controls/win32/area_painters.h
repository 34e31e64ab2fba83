#pragma once
// Controls whose whole picture comes from the skin: the page control's tabs and pane,
// the status bar and the progress bar. Their WM_PAINT is answered here entirely.

#include "skin/controls/win32/skin_control.h"

namespace tessalo::skin {

class TSkinFullPaint : public TSkinControl {
 public:
  using TSkinControl::TSkinControl;

 protected:
  bool BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void FillParentColour(HDC dc, const RECT& rect) const;
  void DrawCaptionText(HDC dc, const std::wstring& text, RECT rect, UINT format,
                       bool enabled) const;

 private:
  // A brush of this control's own picture, lined up for child on dc: labels and buttons
  // on a skinned box show the box behind them, not the platform's face.
  HBRUSH BackgroundBrushFor(HDC dc, HWND child);

  UniqueBrush background_;
};

class TSkinTab : public TSkinFullPaint {
 public:
  using TSkinFullPaint::TSkinFullPaint;

 protected:
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& rect) override;
};

// The box's edge from [GroupBoxEdge], its caption on the [GroupBox] label picture.
class TSkinGroupBox : public TSkinFullPaint {
 public:
  using TSkinFullPaint::TSkinFullPaint;

 protected:
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& rect) override;
};

class TSkinStatusBar : public TSkinFullPaint {
 public:
  using TSkinFullPaint::TSkinFullPaint;

 protected:
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& rect) override;
};

class TSkinProgress : public TSkinFullPaint {
 public:
  using TSkinFullPaint::TSkinFullPaint;

 protected:
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& rect) override;
};

}  // namespace tessalo::skin

#pragma once
// The application object and the screen: title, message loop, the handler of
// errors that escape event handlers, the busy cursor and shared GDI objects.

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "framework/control.h"
#include "framework/graphics.h"
#include "framework/handles.h"
#include "framework/hint_registry.h"

namespace tessalo {

class TForm;

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  // Shown over every window of the program while not crDefault.
  void SetCursor(TCursor cursor);
  HCURSOR CursorHandle(TCursor cursor) const;
  TGraphicsCache& Graphics() { return graphics_; }
  THintRegistry& HintRegistry() { return hints_; }
  RECT WorkArea() const;

 private:
  TCursor cursor_ = crDefault;
  TGraphicsCache graphics_;
  THintRegistry hints_;
};

using ExceptionHandler = std::function<void(const std::exception&)>;

class TApplication {
 public:
  TApplication();
  ~TApplication();

  // Creates the hidden application window that carries the title.
  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  HWND Handle() const { return handle_.Get(); }

  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* form) { mainForm_ = form; }

  // Runs the message loop until the main form closes.
  void Run();
  // Dispatches every pending message, then returns.
  void ProcessMessages();
  bool Terminated() const { return terminated_; }
  void Terminate();

  // Errors that escape event handlers come here. The crash reporter installs
  // its own handler; without one, the message is shown and the program goes on.
  void HandleException(const std::exception& error);
  void SetExceptionHandler(ExceptionHandler handler) { exceptionHandler_ = std::move(handler); }
  void ShowException(const std::exception& error);

 private:
  bool ProcessMessage(MSG& message);

  std::string title_;
  UniqueWindow handle_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool handlingException_ = false;
  ExceptionHandler exceptionHandler_;
};

TApplication& Application();
TScreen& Screen();

}  // namespace tessalo

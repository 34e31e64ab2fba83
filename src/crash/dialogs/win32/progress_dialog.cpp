/*
 * Runs the send-progress dialog in one of two modes. It either runs on a thread of its own with
 * its own message loop, or modeless in the caller's thread, where Status and the destructor pump
 * the pending messages. Open builds the object and Start creates the window, waiting until window_
 * and started_ are set. Status posts kShowStatus with a text index; the dialog procedure shows
 * that text and moves the bar one step. The destructor posts kCloseSendDialog, then joins the
 * thread or, when modeless, pumps messages so the close is handled.
 */
#include "crash/dialogs/win32/progress_dialog.h"

#include <commctrl.h>

#include "crash/dialogs/win32/dialog_behaviour.h"
#include "crash/dialogs/win32/dialog_window.h"

namespace tessalo {
namespace {

constexpr int kStatus = 100;
constexpr int kProgress = 101;
constexpr UINT kShowStatus = WM_APP + 1;
// The bar's range runs from 0 to kLastStatusText - kFirstStatusText + 1, that is 12 steps.
constexpr int kFirstStatusText = 111;
constexpr int kLastStatusText = 122;

}  // namespace

std::unique_ptr<TSendProgress> TSendDialogThread::Open(const TCustomizedTexts& texts,
                                                       bool modeless) {
  std::unique_ptr<TSendDialogThread> dialog(new TSendDialogThread(texts, modeless));
  // On failure the unique_ptr deletes the object. Its destructor joins the thread, which has
  // already returned because it had no window.
  if (!dialog->Start()) {
    return nullptr;
  }
  return dialog;
}

bool TSendDialogThread::Start() {
  if (modeless_) {
    // Modeless: the window is made in the calling thread, and started_ is set only so the state
    // matches the threaded case.
    window_ = Create();
    started_ = true;
    return window_ != nullptr;
  }
  // The thread captures this; the object is heap-allocated by Open and does not move.
  thread_ = std::thread([this] { Run(); });
  // The worker goes on only once the dialog is there (or could not be made).
  while (!started_.load()) {
    // Polls until Run has stored its result. Run writes window_ before started_, so window_ is
    // final once the loop ends.
    Sleep(50);
  }
  return window_ != nullptr;
}

HWND TSendDialogThread::Create() {
  return CreateReportDialog("FL_Server", nullptr, &Procedure, reinterpret_cast<LPARAM>(this));
}

void TSendDialogThread::Run() {
  // The dialog keeps painting while the worker thread is busy sending.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  HWND window = Create();
  window_ = window;
  started_ = true;
  if (!window) {
    return;
  }
  MSG message;
  // Ends when the window is destroyed or when WM_QUIT arrives from WM_DESTROY. IsDialogMessageA
  // supplies the dialog keyboard handling.
  while (IsWindow(window) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

void TSendDialogThread::PumpOwnMessages() {
  MSG message;
  // Drains every message queued for the calling thread, not only the dialog's.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

TSendDialogThread::~TSendDialogThread() {
  if (HWND window = window_.load(); window && IsWindow(window)) {
    // Posted rather than sent, because in threaded mode the window belongs to the other thread.
    PostMessageA(window, kCloseSendDialog, 0, 0);
  }
  if (thread_.joinable()) {
    thread_.join();
  } else if (modeless_) {
    // Modeless: pumping lets the posted close message reach the procedure before the object is
    // destroyed.
    PumpOwnMessages();
  }
}

void TSendDialogThread::Status(int textIndex) {
  if (HWND window = window_.load()) {
    // Posting keeps the sender from blocking; the procedure checks the index against the texts.
    PostMessageA(window, kShowStatus, static_cast<WPARAM>(textIndex), 0);
  }
  if (modeless_) {
    PumpOwnMessages();
  }
}

INT_PTR CALLBACK TSendDialogThread::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  // Zero until WM_INITDIALOG stores the pointer, so messages before it see a null self and are
  // guarded.
  auto* self = reinterpret_cast<TSendDialogThread*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<TSendDialogThread*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      // Text 110 is the caption and text 111 the initial status line.
      SetWindowTextA(window, self->texts_[110].c_str());
      SetDlgItemTextA(window, kStatus, self->texts_[kFirstStatusText].c_str());
      SendDlgItemMessageA(window, kProgress, PBM_SETRANGE32, 0,
                          kLastStatusText - kFirstStatusText + 1);
      self->sign_.Reset(static_cast<HBITMAP>(
          LoadImageA(ReportResources(), "FL_Send", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
      TDialogBehaviour::ApplyCaption(window, false);
      TDialogBehaviour::CentreOnActiveMonitor(window);
      // Kept topmost so other windows do not hide it during sending.
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ShowWindow(window, SW_SHOWNORMAL);
      return TRUE;
    }
    case WM_PAINT: {
      ScopedPaint paint(window);
      if (self && self->sign_) {
        UniqueMemoryDc source(CreateCompatibleDC(paint.Dc()));
        ScopedSelectObject selected(source.Get(), self->sign_.Get());
        // Copies the 32×32 sign bitmap to (8, 8) in the client area.
        BitBlt(paint.Dc(), 8, 8, 32, 32, source.Get(), 0, 0, SRCCOPY);
      }
      return TRUE;
    }
    case kShowStatus: {
      int index = static_cast<int>(wParam);
      if (self && index >= 0 && index < static_cast<int>(self->texts_.size())) {
        SetDlgItemTextA(window, kStatus, self->texts_[index].c_str());
        // Each status message advances the bar by one. Example: the third status sets position 3.
        SendDlgItemMessageA(window, kProgress, PBM_SETPOS, ++self->steps_, 0);
      }
      return TRUE;
    }
    case kCloseSendDialog:
      DestroyWindow(window);
      return TRUE;
    case WM_DESTROY:
      // Only the threaded loop is ended with a quit message; in modeless mode it would end the
      // caller's own message loop.
      if (self && !self->modeless_) {
        PostQuitMessage(0);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace tessalo

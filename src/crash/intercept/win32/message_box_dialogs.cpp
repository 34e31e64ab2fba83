/*
 * Stands in for the full report dialogs with a single modal error box. The choices always say not
 * to send and take no screenshot. No steps text is asked for, no progress dialog is opened and no
 * screenshot file is written.
 */
#include "crash/intercept/win32/message_box_dialogs.h"

namespace tessalo {

TDialogChoices TMessageBoxDialogs::Show(uint8_t, const TDialogContext& context) {
  TDialogChoices choices;
  choices.send = false;
  choices.screenshot = false;
  // Entry 3 of the customized texts is the caption; without options the caption is empty.
  const std::string caption = context.options != nullptr ? context.options->texts[3] : "";
  const int answer = MessageBoxA(nullptr, context.message.c_str(), caption.c_str(),
                                 MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST);
  // MessageBoxA returns zero only when the box could not be shown.
  choices.displayed = answer != 0;
  return choices;
}

std::string TMessageBoxDialogs::AskSteps(const TDialogContext&) {
  return {};
}

std::unique_ptr<TSendProgress> TMessageBoxDialogs::OpenProgress(const TDialogContext&) {
  return nullptr;
}

void TMessageBoxDialogs::TakeScreenshot(const TFaultOptionsData&) {}

bool TMessageBoxDialogs::WriteScreenshot(const std::string&) {
  return false;
}

void TMessageBoxDialogs::ReleaseScreenshot() {}

}  // namespace tessalo

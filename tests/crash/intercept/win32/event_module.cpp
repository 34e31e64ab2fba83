// Another module of the process that answers the reporter's list events through its
// exports: it reads the list it is lent and hands back a changed one.
#include <string>

#include "crash/intercept/win32/fault_events.h"

using tessalo::TFaultExceptionRecord;
using tessalo::TFaultlogTextList;

namespace {

std::string TextOf(TFaultlogTextList* list) {
  return list->text(list);
}

}  // namespace

extern "C" {

// Adds a line that names the report the record points at.
__declspec(dllexport) void Faultlog_CustomDataRequestEventEx(const TFaultExceptionRecord* record,
                                                             TFaultlogTextList* data) {
  const std::string text = TextOf(data) + "Module=" + record->reportText + "\r\n";
  data->setText(data, text.c_str());
}

// Puts its own file first and drops the one it does not want sent.
__declspec(dllexport) void Faultlog_AttachedFilesRequestEvent(const TFaultExceptionRecord*,
                                                              TFaultlogTextList* files) {
  std::string kept = "C:\\module\\state.txt\r\n";
  const std::string text = TextOf(files);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    if (line != "private.txt") {
      kept += line + "\r\n";
    }
    start = end == std::string::npos ? text.size() : end + 2;
  }
  files->setText(files, kept.c_str());
}

// Replaces whatever came with one field of its own; no line break after it.
__declspec(dllexport) void Faultlog_CustomWebFieldsRequestEvent(const TFaultExceptionRecord*,
                                                                TFaultlogTextList* fields) {
  fields->setText(fields, "Component=event module");
}

}  // extern "C"

#pragma once
// Handing the report to the user's own mail program: Simple MAPI of the default mail
// client with the files attached, or a "mailto:" link with the report in the body.

#include <windows.h>

#include <string>
#include <vector>

#include "crash/delivery/win32/smtp_sender.h"

namespace tessalo {

struct TMailClientRequest {
  std::string recipients;          // separated by "," or ";"
  std::string subject;             // %NAME% references are expanded
  std::string body;                // likewise
  std::vector<TReportFile> files;  // missing ones are left out; at most 32 are attached
  bool showDialog = false;         // let the user see the message before it goes
  HWND parent = nullptr;
};

struct TMailClientResult {
  bool sent = false;
  std::string errorText;
};

// The user cancelling the client's dialog counts as sent: the report was offered.
TMailClientResult SendByMapi(const TMailClientRequest& request);

// Starts the program registered for mail links and waits until it ends. The report text
// follows the body after three line breaks; files cannot travel in a link.
TMailClientResult SendByMailtoLink(const TMailClientRequest& request,
                                   const std::string& reportText);

}  // namespace tessalo

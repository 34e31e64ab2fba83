#include "crash/intercept/win32/report_delivery.h"

#include <windows.h>

#include <cstring>

namespace tessalo {

TDeliveryResult SendByMail(const TDeliveryRequest& request) {
  TDeliveryResult result;
  result.code = request.options.mailMode == mmMailClient ? eeEmailMAPIError : eeEmailSMTPError;
  result.error = "Sending by e-mail is not available.";
  return result;
}

TDeliveryResult SendToWeb(const TDeliveryRequest& request) {
  TDeliveryResult result;
  switch (request.options.uploadMode) {
    case umHttp:
      result.code = eeWebHTTPError;
      break;
    case umHttps:
      result.code = eeWebHTTPSError;
      break;
    case umFtp:
      result.code = eeWebFTPError;
      break;
    default:
      result.code = eeWebTrakerError;
      break;
  }
  result.error = "Sending to the web is not available.";
  return result;
}

std::string TemporaryFileName(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + name;
}

bool CopyToClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) {
    return false;
  }
  EmptyClipboard();
  bool copied = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    copied = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!copied) {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
  return copied;
}

}  // namespace tessalo

/*
 * Turns a delivery request into a call to the sender its options select: a mail client, SMTP, an
 * HTTP, HTTPS or FTP upload, or a web bug tracker. Each sender's answer becomes a TDeliveryResult
 * with a warning code and error text. Progress reaches the optional dialog only through Status,
 * which does nothing when no dialog is open. The text constants are the ids handed to that dialog.
 */
#include "crash/intercept/win32/report_delivery.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "crash/delivery/tracker/win32/tracker_senders.h"
#include "crash/delivery/upload_texts.h"
#include "crash/delivery/win32/mail_client_sender.h"
#include "crash/delivery/win32/web_upload.h"
#include "crash/dialogs/win32/report_dialogs.h"
#include "crash/options/environment_references.h"
#include "crash/options/win32/win32_environment.h"

namespace tessalo {
namespace {

// Status texts of the progress dialog.
constexpr int kConnectingText = 114;
constexpr int kConnectedText = 115;
constexpr int kSendingText = 116;
constexpr int kSentText = 117;
constexpr int kLoginText = 113;
constexpr int kProjectText = 118;
constexpr int kSearchingText = 119;
constexpr int kModifyingText = 120;
constexpr int kDisconnectedText = 122;

// The mail body: the body option, then the report after three line breaks when it
// travels in the body.
std::string MailBody(const TDeliveryRequest& request) {
  std::string body = request.options.mailBody;
  if (request.options.reportInMailBody) {
    body += "\r\n\r\n\r\n" + request.report;
  }
  return body;
}

void Status(const TDeliveryRequest& request, int text) {
  if (request.progress != nullptr) {
    request.progress->Status(text);
  }
}

TDeliveryResult ByMailClient(const TDeliveryRequest& request) {
  TMailClientRequest mail;
  mail.recipients = request.options.mailRecipients;
  mail.subject = request.options.mailSubject;
  mail.body = MailBody(request);
  mail.files = request.files;
  TDeliveryResult result;
  // MAPI is tried first, with the full body and the files.
  TMailClientResult answer = SendByMapi(mail);
  if (answer.sent) {
    result.sent = true;
    return result;
  }
  // Without a MAPI client the report can still travel in a mail link's body.
  mail.body = request.options.mailBody;
  // The link takes the plain body option and the report separately. When MAPI also failed with a
  // text, the two error texts are joined by a line break.
  const TMailClientResult link = SendByMailtoLink(mail, request.report);
  result.sent = link.sent;
  if (!link.sent) {
    result.code = eeEmailShellError;
    result.error =
        answer.errorText.empty() ? link.errorText : answer.errorText + "\r\n" + link.errorText;
  }
  return result;
}

TDeliveryResult BySmtp(const TDeliveryRequest& request) {
  const TFaultOptionsData& options = request.options;
  TSmtpSendRequest smtp;
  // Direct mode sends without logging in, so the login and password are left empty.
  smtp.direct = options.mailMode == mmSmtpDirect;
  smtp.from = options.smtpSenderAddress;
  smtp.server = options.smtpServer;
  smtp.port = options.smtpServerPort;
  if (!smtp.direct) {
    smtp.user = options.smtpLogin;
    smtp.password = options.smtpLoginPassword;
  }
  smtp.recipients = options.mailRecipients;
  smtp.subject = options.mailSubject;
  smtp.body = MailBody(request);
  smtp.files = request.files;
  const TSmtpSendResult answer = SendReportBySmtp(smtp, request.progress);
  TDeliveryResult result;
  result.sent = answer.sent;
  if (!answer.sent) {
    result.code = eeEmailSMTPError;
    result.error = answer.errorText;
  }
  return result;
}

// Any mode other than HTTP, HTTPS or FTP maps to the tracker error code.
TFaultlogErrorCode WebCode(uint8_t mode) {
  switch (mode) {
    case umHttp:
      return eeWebHTTPError;
    case umHttps:
      return eeWebHTTPSError;
    case umFtp:
      return eeWebFTPError;
    default:
      return eeWebTrakerError;
  }
}

TDeliveryResult ByUpload(const TDeliveryRequest& request) {
  const TFaultOptionsData& options = request.options;
  // The upload URL is split into host and path. The port comes from its own option, narrowed to 16
  // bits.
  const TUploadAddress address = SplitUploadAddress(options.uploadUrl);
  TUploadTarget target;
  target.host = address.host;
  target.port = static_cast<uint16_t>(options.uploadPort);
  target.path = address.path;
  target.user = options.uploadLogin;
  target.password = options.uploadLoginPassword;
  // A proxy is used only when an address is set. It is written as "address:port", e.g. "gate" and
  // 3128 give "gate:3128".
  if (!options.proxyAddress.empty()) {
    target.proxy.hostAndPort = options.proxyAddress + ":" + std::to_string(options.proxyServerPort);
    target.proxy.user = options.proxyLogin;
    target.proxy.password = options.proxyLoginPassword;
  }
  // Stage 0 shows connecting, stage 1 connected and any other stage sending; the byte counts are
  // ignored.
  const TUploadProgress progress = [&request](int stage, uint64_t, uint64_t) {
    Status(request, stage == 0 ? kConnectingText : stage == 1 ? kConnectedText : kSendingText);
  };
  const TWebUploadResult answer =
      options.uploadMode == umFtp
          ? UploadByFtp(target, request.files, progress)
          : UploadByHttp(target, options.uploadMode == umHttps, {}, request.files, progress);
  TDeliveryResult result;
  // Only a result of 0 counts as sent. Any other result goes into the error text together with the
  // protocol's name.
  result.sent = answer.result == 0;
  if (!result.sent) {
    const char* protocol = options.uploadMode == umFtp     ? "FTP"
                           : options.uploadMode == umHttps ? "HTTPS"
                                                           : "HTTP";
    result.code = WebCode(options.uploadMode);
    result.error = WebDeliveryErrorText(protocol, answer.result, answer.errorText);
  }
  return result;
}

// Tracker stages 2 to 5 have texts of their own; stage 0, 1 or any other shows connecting.
int TrackerStatusText(int stage) {
  switch (stage) {
    case 2:
      return kLoginText;
    case 3:
      return kProjectText;
    case 4:
      return kSearchingText;
    case 5:
      return kModifyingText;
    default:
      return kConnectingText;
  }
}

// A resolved issue is told as such; any other failed step by its text and the server's
// last answer.
std::string TrackerErrorText(const TCustomizedTexts& texts, const TTrackerResult& answer) {
  if (answer.code == trResolved) {
    return texts[146];
  }
  // Codes 4 and 5 take texts 150 and 149 in that order, e.g. code 4 reads kStepTexts[2], which is
  // 150. A code outside 2 to 7 falls back to 147.
  static constexpr int kStepTexts[] = {147, 148, 150, 149, 151, 152};  // codes 2 to 7
  const int index = answer.code >= 2 && answer.code <= 7 ? kStepTexts[answer.code - 2] : 147;
  char details[64];
  // The HTTP status and the server's status text follow the step's text, and the quote is closed
  // after the status text.
  std::snprintf(details, sizeof details, "Error Code: %d\r\nError Message: \"", answer.httpStatus);
  return texts[index] + "\r\n\r\n" + details + answer.statusText + "\"";
}

TDeliveryResult ByTracker(const TDeliveryRequest& request) {
  const TFaultOptionsData& options = request.options;
  // Project, category and assignee may hold environment references, which are expanded against
  // this process's environment before sending.
  const TEnvironmentSource environment = Win32Environment();
  const auto expand = [&environment](const std::string& text) {
    return ExpandEnvironmentReferences(text, environment);
  };
  TTrackerRequest tracker;
  tracker.url = options.uploadUrl;
  if (!options.proxyAddress.empty()) {
    tracker.proxyUrl = options.proxyAddress + ":" + std::to_string(options.proxyServerPort);
  }
  tracker.user = options.trackerLogin;
  tracker.password = options.trackerLoginPassword;
  tracker.project = expand(options.trackerProjectName);
  tracker.category = expand(options.trackerCategoryName);
  tracker.assignee = expand(options.trackerAssignee);
  tracker.version = request.version;
  tracker.exceptionClass = request.className;
  tracker.exceptionMessage = request.message;
  tracker.reportId = request.reportId;
  tracker.steps = request.steps;
  if (!request.files.empty()) {
    // Only the first file is attached to the issue.
    tracker.attachment = request.files.front().path;
  }
  tracker.osType = request.osType;
  tracker.osBuild = request.osBuild;
  tracker.fogBugzTrialId = options.trackerSiteId;
  tracker.customFields = request.customFields;
  const TTrackerProgress progress = [&request](int stage) {
    Status(request, TrackerStatusText(stage));
  };
  TDeliveryResult result;
  // The code is set first, so both a refused answer and a thrown exception carry the tracker
  // warning code.
  result.code = eeWebTrakerError;
  try {
    TTrackerResult answer;
    // The upload mode picks the tracker; any mode other than the first two goes to the third
    // sender.
    if (options.uploadMode == umMantis) {
      answer = SendToMantis(tracker, progress);
    } else if (options.uploadMode == umBugzilla) {
      answer = SendToBugzilla(tracker, progress);
    } else {
      answer = SendToFogBugz(tracker, progress);
    }
    result.sent = answer.code == trSent;
    if (!result.sent) {
      result.error = TrackerErrorText(options.texts, answer);
    }
  } catch (const std::exception& error) {
    // An exception from a sender becomes the error text instead of leaving the handling.
    result.error = error.what();
  }
  return result;
}

}  // namespace

TDeliveryResult SendByMail(const TDeliveryRequest& request) {
  // Connecting is shown before either way of mailing, and sent is shown only on success.
  Status(request, kConnectingText);
  TDeliveryResult result =
      request.options.mailMode == mmMailClient ? ByMailClient(request) : BySmtp(request);
  if (result.sent) {
    Status(request, kSentText);
  }
  return result;
}

TDeliveryResult SendToWeb(const TDeliveryRequest& request) {
  switch (request.options.uploadMode) {
    case umHttp:
    case umHttps:
    case umFtp: {
      TDeliveryResult result = ByUpload(request);
      // Uploads end with sent or disconnected, while the trackers report their own stages through
      // their progress callback.
      Status(request, result.sent ? kSentText : kDisconnectedText);
      return result;
    }
    default:
      return ByTracker(request);
  }
}

std::string TemporaryFileName(const std::string& name) {
  char folder[MAX_PATH] = {};
  // GetTempPathA's result ends with a separator, so the name is appended directly.
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + name;
}

bool CopyToClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) {
    return false;
  }
  EmptyClipboard();
  bool copied = false;
  // CF_TEXT wants the terminating null, hence size + 1. Once SetClipboardData succeeds the system
  // owns the memory, so it is freed only on failure.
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

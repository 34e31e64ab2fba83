#pragma once
// Filing a report in a web bug tracker by driving its pages: log in, search for an issue
// of the same error, then create one with the report attached or count the new
// occurrence in the existing issue's title.

#include <string>
#include <vector>

#include "crash/delivery/tracker/win32/tracker_connection.h"
#include "crash/delivery/upload_texts.h"

namespace tessalo {

struct TTrackerRequest {
  std::string url;
  std::string proxyUrl;
  std::string user;
  std::string password;
  std::string project;
  std::string category;
  std::string assignee;
  std::string version;
  std::string exceptionClass;
  std::string exceptionMessage;
  std::string reportId;
  std::string steps;       // the user's steps to reproduce
  std::string attachment;  // the report file
  std::string osType;
  std::string osBuild;
  std::string fogBugzTrialId;
  std::vector<TFormField> customFields;  // replace the form's fields of the same name
};

enum TTrackerResultCode {
  trSent = 0,
  trResolved = 1,  // the issue of this error is resolved or closed
  trLoginFailed = 3,
  trProjectNotFound = 4,  // or the new-issue page is not available
  trSearchFailed = 5,
  trCreateFailed = 6,
  trUpdateFailed = 7,
};

struct TTrackerResult {
  int code = trSent;
  int httpStatus = 0;  // of the last request
  std::string statusText;
};

// Stages 2 logging in, 3 creating, 4 searching, 5 updating, then the connection's own.
// A connection that cannot be set up at all throws std::runtime_error; every failure of a
// step is its result code.
TTrackerResult SendToMantis(const TTrackerRequest& request, const TTrackerProgress& progress);
TTrackerResult SendToBugzilla(const TTrackerRequest& request, const TTrackerProgress& progress);
TTrackerResult SendToFogBugz(const TTrackerRequest& request, const TTrackerProgress& progress);

}  // namespace tessalo

#pragma once
// What every conversation does at its end: the code and the last answer of the server.

#include "crash/delivery/tracker/win32/tracker_senders.h"

namespace tessalo {

inline TTrackerResult TrackerResult(int code, const THTTPConnection& connection) {
  return {code, connection.Response().status, connection.Response().statusText};
}

inline void ReportStage(const TTrackerProgress& progress, int stage) {
  if (progress) {
    progress(stage);
  }
}

}  // namespace tessalo

#pragma once
// The request side of a tracker conversation: the fields of the next request, how they
// travel, where a redirect leads, and the texts the issue is filed with.

#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/upload_texts.h"

namespace tessalo {

enum class TRequestKind { Get, PostForm, PostMultipart };

// "?a=1&b=x%20y": names and values URL-encoded.
std::string QueryText(const std::vector<TFormField>& fields);

// "a=1&b=x%20y": values URL-encoded, names as they are.
std::string FormBodyText(const std::vector<TFormField>& fields);

// Replaces the value of every field of that name, or adds the field when there is none.
void ReplaceField(std::vector<TFormField>& fields, const std::string& name,
                  const std::string& value);

// The resource path a Location (or Refresh "n; url=...") header leads to: an absolute
// address gives its path, "/..." stays, anything else is relative to the current folder.
std::string RedirectPath(std::string_view currentPath, std::string_view location);

// The last segment of a resource path, without query: "/mantis/view.php?id=1" → "view.php".
std::string PageOf(std::string_view path);

struct TTrackerAddress {
  bool secure = false;
  std::string host;
  int port = 80;
  std::string basePath;  // always ends in "/"
};

// "https://bugs.example.com:8443/mantis/?x" → secure, host, 8443, "/mantis/".
TTrackerAddress SplitTrackerAddress(std::string_view url);

// "[v1.2 - 1]: EAccessViolation (1A2B)".
std::string TrackerIssueTitle(std::string_view version, std::string_view exceptionClass,
                              std::string_view reportId);
// "EAccessViolation (1A2B)", or " (1A2B)" without a class.
std::string TrackerSearchText(std::string_view exceptionClass, std::string_view reportId);
// The message, then the steps after a "---" line when there are any.
std::string TrackerDescription(std::string_view message, std::string_view steps);

}  // namespace tessalo

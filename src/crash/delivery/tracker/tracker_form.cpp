/*
 * Turns form fields into a query string or form body, works out the path the next request takes
 * after a redirect, splits the tracker URL into host, port and base path, and composes the issue
 * texts. The title starts its counter at " - 1]", the number RaisedTitle in tracker_pages.cpp
 * raises by one.
 */
#include "crash/delivery/tracker/tracker_form.h"

#include <cctype>

#include "crash/delivery/tracker/tracker_pages.h"

namespace tessalo {

std::string QueryText(const std::vector<TFormField>& fields) {
  std::string query;
  for (const TFormField& field : fields) {
    // The first field is led by "?" and each later one by "&"; an empty list gives an empty text.
    query += (query.empty() ? "?" : "&") + UrlEncode(field.name) + "=" + UrlEncode(field.value);
  }
  return query;
}

std::string FormBodyText(const std::vector<TFormField>& fields) {
  std::string body;
  for (const TFormField& field : fields) {
    body += (body.empty() ? "" : "&") + field.name + "=" + UrlEncode(field.value);
  }
  return body;
}

void ReplaceField(std::vector<TFormField>& fields, const std::string& name,
                  const std::string& value) {
  bool found = false;
  for (TFormField& field : fields) {
    // Every field of that name gets the value, so duplicates stay where they are; a new field goes
    // at the end.
    if (field.name == name) {
      field.value = value;
      found = true;
    }
  }
  if (!found) {
    fields.push_back({name, value});
  }
}

std::string RedirectPath(std::string_view currentPath, std::string_view location) {
  // A Refresh header reads "0; url=page.php".
  std::string lowered(location);
  for (char& c : lowered) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  size_t url = lowered.find("url=");
  if (url != std::string::npos && lowered.find("://") > url) {
    location.remove_prefix(url + 4);
  }
  while (!location.empty() &&
         (location.front() == ' ' || location.front() == '\'' || location.front() == '"')) {
    location.remove_prefix(1);
  }
  while (!location.empty() &&
         (location.back() == ' ' || location.back() == '\'' || location.back() == '"')) {
    location.remove_suffix(1);
  }
  size_t scheme = location.find("://");
  if (scheme != std::string_view::npos) {
    size_t slash = location.find('/', scheme + 3);
    return slash == std::string_view::npos ? "/" : std::string(location.substr(slash));
  }
  if (!location.empty() && location.front() == '/') {
    return std::string(location);
  }
  // A relative target joins the current folder without query: current "/mantis/login.php?x" and
  // "page.php" give "/mantis/page.php"; a current path without "/" uses "/".
  std::string_view folder = currentPath.substr(0, currentPath.find('?'));
  size_t lastSlash = folder.rfind('/');
  folder =
      lastSlash == std::string_view::npos ? std::string_view("/") : folder.substr(0, lastSlash + 1);
  return std::string(folder) + std::string(location);
}

std::string PageOf(std::string_view path) {
  path = path.substr(0, path.find('?'));
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

TTrackerAddress SplitTrackerAddress(std::string_view url) {
  TTrackerAddress address;
  size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) {
    std::string protocol(url.substr(0, scheme));
    for (char& c : protocol) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    address.secure = protocol == "https";
    url.remove_prefix(scheme + 3);
  }
  url = url.substr(0, url.find('?'));
  size_t slash = url.find('/');
  std::string_view hostPort = url.substr(0, slash);
  address.basePath = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  if (address.basePath.back() != '/') {
    address.basePath += '/';
  }
  size_t colon = hostPort.rfind(':');
  // Only digits count and the port stops growing once it reaches 65536, so it cannot overflow;
  // 1..65535 replaces the scheme default, otherwise the default stays though the text after ":" is
  // still cut from the host.
  address.port = address.secure ? 443 : 80;
  if (colon != std::string_view::npos) {
    int port = 0;
    for (char c : hostPort.substr(colon + 1)) {
      port = c >= '0' && c <= '9' && port < 65536 ? port * 10 + (c - '0') : port;
    }
    if (port > 0 && port < 65536) {
      address.port = port;
    }
    hostPort = hostPort.substr(0, colon);
  }
  address.host = std::string(hostPort);
  return address;
}

std::string TrackerIssueTitle(std::string_view version, std::string_view exceptionClass,
                              std::string_view reportId) {
  return "[v" + std::string(version) + " - 1]: " + std::string(exceptionClass) + " (" +
         std::string(reportId) + ")";
}

std::string TrackerSearchText(std::string_view exceptionClass, std::string_view reportId) {
  return std::string(exceptionClass) + " (" + std::string(reportId) + ")";
}

std::string TrackerDescription(std::string_view message, std::string_view steps) {
  std::string text(message);
  if (!steps.empty()) {
    text += "\r\n\r\n---\r\n\r\n" + std::string(steps);
  }
  return text;
}

}  // namespace tessalo

#pragma once
// The small browser the tracker conversations drive: one WinINet connection to the
// tracker, cookies kept, redirects followed by hand, HTTPS verified, and helpers that
// fill the next request from the last page.

#include <functional>
#include <string>
#include <vector>

#include "crash/delivery/tracker/tracker_form.h"
#include "crash/delivery/win32/internet_handle.h"

namespace tessalo {

struct THTTPResponse {
  int status = 0;
  std::string statusText;
  std::string headers;
  std::string body;       // control characters turned into blanks
  std::string finalPath;  // the resource path after redirects
};

// Stages: 0 connecting, 1 connected, 6 transferring, 7 done, 8 closing, 9 closed.
using TTrackerProgress = std::function<void(int stage)>;

class THTTPConnection {
 public:
  // Connects; throws std::runtime_error "Cannot create an HTTP connection with the host: ...".
  THTTPConnection(const std::string& url, const std::string& proxyUrl,
                  TTrackerProgress progress = nullptr);
  ~THTTPConnection();
  THTTPConnection(const THTTPConnection&) = delete;
  THTTPConnection& operator=(const THTTPConnection&) = delete;

  void StartRequest(const std::string& page, TRequestKind kind);
  void AddField(const std::string& name, const std::string& value);
  bool AddFieldFromInput(const std::string& name);
  bool AddFieldFromTextArea(const std::string& name);
  // The selected option's value, else an input of that name.
  bool AddFieldFromSelect(const std::string& name);
  // The option whose text matches, else the selected one.
  bool AddFieldFromOption(const std::string& name, const std::string& text);
  void AddFile(const std::string& name, const std::string& path);
  void AddCustomFields(const std::vector<TFormField>& fields);
  // False when the title's count has reached its end and the issue must stay as it is.
  bool AddCountedTitle(const std::string& name);

  // False when the library failed; the response then holds its error code and text.
  bool Send();
  const THTTPResponse& Response() const { return response_; }

  // The final page is `page` (any case; skipped when empty), and the body contains
  // `mustContain` and not `mustNotContain` (each skipped when empty), in lower case.
  bool PageIs(const std::string& page, const std::string& mustContain,
              const std::string& mustNotContain = "") const;
  std::string TextAfter(const std::string& marker, int n = 1) const;
  bool Contains(const std::string& text) const;

 private:
  struct TFileEntry {
    std::string name;
    std::string path;
  };
  bool SendOnce(const std::string& path, TRequestKind kind, const std::vector<TFormField>& fields,
                const std::vector<TFileEntry>& files, std::string& redirect);
  void Report(int stage) const;

  TTrackerAddress address_;
  TTrackerProgress progress_;
  TInternetHandle session_;
  TInternetHandle connection_;
  std::string resourcePath_;
  TRequestKind kind_ = TRequestKind::Get;
  std::vector<TFormField> fields_;
  std::vector<TFileEntry> files_;
  THTTPResponse response_;
};

}  // namespace tessalo

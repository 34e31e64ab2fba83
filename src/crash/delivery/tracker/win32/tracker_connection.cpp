/*
 * Wraps one WinINet session and connection to a tracker host and runs a form conversation on them.
 * StartRequest names a page and a request kind, AddField and the AddFieldFrom* helpers collect
 * fields (many read from the last response), and Send transmits them and stores the answer in
 * response_. Send follows redirects itself, turning each into a bare GET. SendOnce builds a query
 * string, a url-encoded body, or a multipart body with files read from disk. Response bodies are
 * flattened so that marker searches work across lines, and the progress callback is called at
 * fixed stages from construction to destruction.
 */
#include "crash/delivery/tracker/win32/tracker_connection.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/random_generator.h"
#include "crash/delivery/tracker/tracker_pages.h"
#include "crash/delivery/win32/web_upload.h"

namespace tessalo {
namespace {

constexpr char kAgent[] = "Faultlog";
constexpr int kMaxRedirects = 10;
constexpr size_t kChunkSize = 4096;
// Cookies are kept (the trackers' sessions live in them); redirects are followed by hand.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                                INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS | INTERNET_FLAG_NO_UI;

// Both separators are accepted: C:\logs\r.zip and logs/r.zip each give r.zip, and a path with
// neither is its own name.
std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For HTTP_QUERY_CUSTOM, WinINet reads the header's name from the buffer, so the name is copied in
// first. One byte is held back for the terminator. On success, size is the text's length; any
// failure, an overlong header included, gives an empty string.
std::string QueryHeader(HINTERNET request, DWORD what, const char* custom = nullptr) {
  std::vector<char> text(8192, '\0');
  if (custom != nullptr) {
    lstrcpynA(text.data(), custom, static_cast<int>(text.size()));
  }
  DWORD size = static_cast<DWORD>(text.size() - 1);
  if (!HttpQueryInfoA(request, what, text.data(), &size, nullptr)) {
    return {};
  }
  return std::string(text.data(), size);
}

}  // namespace

THTTPConnection::THTTPConnection(const std::string& url, const std::string& proxyUrl,
                                 TTrackerProgress progress)
    : address_(SplitTrackerAddress(url)), progress_(std::move(progress)) {
  Report(0);
  std::string proxy;
  if (!proxyUrl.empty() && proxyUrl.front() != ':') {
    TTrackerAddress proxyAddress = SplitTrackerAddress(proxyUrl);
    bool portGiven = proxyUrl.find(':', proxyUrl.find("://") == std::string::npos
                                            ? 0
                                            : proxyUrl.find("://") + 3) != std::string::npos;
    proxy = proxyAddress.host + ":" + std::to_string(portGiven ? proxyAddress.port : 8080);
  }
  // Without a proxy the system's settings apply; with one, local names bypass it. A failure to
  // create either handle ends in the exception below, so a constructed object always has a
  // connection.
  session_.reset(
      proxy.empty() ? InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)
                    : InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PROXY, proxy.c_str(), "<local>", 0));
  if (session_) {
    connection_.reset(InternetConnectA(session_.get(), address_.host.c_str(),
                                       static_cast<INTERNET_PORT>(address_.port), nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 0));
  }
  if (!connection_) {
    throw std::runtime_error("Cannot create an HTTP connection with the host: " + address_.host);
  }
  Report(1);
}

THTTPConnection::~THTTPConnection() {
  Report(8);
  // The connection is released before the session it was opened from.
  connection_.reset();
  session_.reset();
  Report(9);
}

void THTTPConnection::Report(int stage) const {
  if (progress_) {
    progress_(stage);
  }
}

void THTTPConnection::StartRequest(const std::string& page, TRequestKind kind) {
  resourcePath_ = address_.basePath + page;
  kind_ = kind;
  fields_.clear();
  files_.clear();
}

void THTTPConnection::AddField(const std::string& name, const std::string& value) {
  fields_.push_back({name, value});
}

bool THTTPConnection::AddFieldFromInput(const std::string& name) {
  if (auto value = InputValue(response_.body, name)) {
    AddField(name, *value);
    return true;
  }
  return false;
}

bool THTTPConnection::AddFieldFromTextArea(const std::string& name) {
  if (auto value = TextAreaValue(response_.body, name)) {
    AddField(name, *value);
    return true;
  }
  return false;
}

bool THTTPConnection::AddFieldFromSelect(const std::string& name) {
  if (auto value = SelectedOption(response_.body, name)) {
    AddField(name, *value);
    return true;
  }
  // When no select has that name, a plain input of the same name is used, such as a field the page
  // keeps hidden.
  return AddFieldFromInput(name);
}

bool THTTPConnection::AddFieldFromOption(const std::string& name, const std::string& text) {
  if (auto value = OptionValue(response_.body, name, text)) {
    AddField(name, *value);
    return true;
  }
  return false;
}

void THTTPConnection::AddFile(const std::string& name, const std::string& path) {
  files_.push_back({name, path});
}

void THTTPConnection::AddCustomFields(const std::vector<TFormField>& fields) {
  for (const TFormField& field : fields) {
    // Each custom field passes through ReplaceField against the list collected so far, so callers
    // add custom fields after the form's own fields.
    ReplaceField(fields_, field.name, field.value);
  }
}

// Returns true when the page has no such input (nothing is added) or when a raised title was
// added: 'Crash - 3' becomes 'Crash - 4' and 'Crash' stays as it is. Returns false only when the
// count has reached 9999.
bool THTTPConnection::AddCountedTitle(const std::string& name) {
  std::optional<std::string> title = InputValue(response_.body, name);
  if (!title) {
    return true;
  }
  std::optional<std::string> raised = RaisedTitle(*title);
  if (!raised) {
    return false;
  }
  AddField(name, *raised);
  return true;
}

bool THTTPConnection::PageIs(const std::string& page, const std::string& mustContain,
                             const std::string& mustNotContain) const {
  // An empty page name skips the path check; otherwise the file part of the final path must match,
  // without regard to case.
  if (!page.empty() && _stricmp(PageOf(response_.finalPath).c_str(), page.c_str()) != 0) {
    return false;
  }
  if (!mustContain.empty() && !ContainsText(response_.body, mustContain)) {
    return false;
  }
  return mustNotContain.empty() || !ContainsText(response_.body, mustNotContain);
}

std::string THTTPConnection::TextAfter(const std::string& marker, int n) const {
  return tessalo::TextAfter(response_.body, marker, n);
}

bool THTTPConnection::Contains(const std::string& text) const {
  return ContainsText(response_.body, text);
}

bool THTTPConnection::Send() {
  // Working copies leave the started request untouched. After a redirect the next hop is a bare
  // GET with no fields or files.
  std::string path = resourcePath_;
  TRequestKind kind = kind_;
  std::vector<TFormField> fields = fields_;
  std::vector<TFileEntry> files = files_;
  // At most kMaxRedirects + 1 sends go out. If the last answer still points elsewhere, the loop
  // ends and that answer is kept as the response.
  for (int redirect = 0; redirect <= kMaxRedirects; ++redirect) {
    std::string next;
    if (!SendOnce(path, kind, fields, files, next)) {
      return false;
    }
    if (next.empty()) {
      break;
    }
    path = RedirectPath(path, next);
    kind = TRequestKind::Get;
    fields.clear();
    files.clear();
  }
  Report(7);
  return true;
}

bool THTTPConnection::SendOnce(const std::string& path, TRequestKind kind,
                               const std::vector<TFormField>& fields,
                               const std::vector<TFileEntry>& files, std::string& redirect) {
  std::string target = path;
  std::string body;
  std::string headers;
  if (kind == TRequestKind::Get) {
    target += QueryText(fields);
  } else if (kind == TRequestKind::PostForm) {
    body = FormBodyText(fields);
    headers = "Content-Type: application/x-www-form-urlencoded\r\n";
  } else {
    // The boundary is built from random values drawn below the limit MultipartBoundary passes in.
    const std::string boundary =
        MultipartBoundary([](uint32_t limit) { return static_cast<uint32_t>(RandomBelow(limit)); });
    std::vector<TFormFile> formFiles;
    for (const TFileEntry& file : files) {
      TFormFile part{file.name, FileName(file.path), {}};
      std::ifstream in(file.path, std::ios::binary);
      if (in) {
        std::ostringstream content;
        content << in.rdbuf();
        part.bytes = content.str();
      } else {
        // A file that cannot be opened still yields a part, with an empty name and no bytes.
        part.displayName.clear();
      }
      formFiles.push_back(std::move(part));
    }
    body = MultipartBody(boundary, fields, formFiles);
    headers = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
  }

  auto fail = [this]() {
    // The error code is read first, before other calls can change it, and becomes the status, so
    // callers see the WinINet error through the usual response fields.
    DWORD code = GetLastError();
    response_ = THTTPResponse{};
    response_.status = static_cast<int>(code);
    response_.statusText = InternetErrorText(code);
    return false;
  };
  const char* verb = kind == TRequestKind::Get ? "GET" : "POST";
  TInternetHandle request(
      HttpOpenRequestA(connection_.get(), verb, target.c_str(), nullptr, nullptr, nullptr,
                       kRequestFlags | (address_.secure ? INTERNET_FLAG_SECURE : 0), 0));
  if (!request) {
    return fail();
  }
  Report(6);
  if (!HttpSendRequestA(request.get(), headers.empty() ? nullptr : headers.c_str(),
                        static_cast<DWORD>(headers.size()), body.empty() ? nullptr : body.data(),
                        static_cast<DWORD>(body.size()))) {
    return fail();
  }
  THTTPResponse response;
  DWORD status = 0;
  DWORD size = sizeof status;
  // When the status cannot be read, it is set to the largest int, which equals none of the codes
  // checked below.
  response.status = HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                                   &status, &size, nullptr)
                        ? static_cast<int>(status)
                        : 0x7FFFFFFF;
  response.statusText = QueryHeader(request.get(), HTTP_QUERY_STATUS_TEXT);
  response.headers = QueryHeader(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF);
  std::string received;
  char chunk[kChunkSize];
  DWORD read = 0;
  // Reads until a read fails or returns zero bytes, which marks the end of the body.
  while (InternetReadFile(request.get(), chunk, sizeof chunk, &read) && read > 0) {
    received.append(chunk, read);
  }
  response.body = FlattenedBody(received);
  // This is the path of this request, so after redirects PageIs sees the page fetched last.
  response.finalPath = path;
  response_ = std::move(response);

  redirect.clear();
  // Only 301, 302 and 303 are followed, through their Location header. A 200 page can still
  // redirect through a Refresh header. Any other status ends the loop in Send.
  if (response_.status == 301 || response_.status == 302 || response_.status == 303) {
    redirect = QueryHeader(request.get(), HTTP_QUERY_LOCATION);
  } else if (response_.status == 200) {
    redirect = QueryHeader(request.get(), HTTP_QUERY_CUSTOM, "Refresh");
  }
  return true;
}

}  // namespace tessalo

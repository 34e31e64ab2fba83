/*
 * Uploads report files through WinINet, either as one multipart form POST over HTTP or HTTPS, or
 * as separate files over FTP. Both read every file into memory first, skip unreadable ones, and
 * open a session with the preconfigured or given proxy. They then write in 1024-byte chunks. The
 * progress callback gets stage 0 before connecting, 1 once connected and 2 after each chunk. Any
 * library failure returns at once with GetLastError and the library's error text.
 */
#include "crash/delivery/win32/web_upload.h"

#include <fstream>
#include <sstream>

#include "base/random_generator.h"
#include "crash/delivery/codecs/base64.h"
#include "crash/delivery/win32/internet_handle.h"

namespace tessalo {
namespace {

constexpr char kAgent[] = "Faultlog";
constexpr size_t kChunkSize = 1024;
// Redirects are not followed and cookies not kept; HTTPS is checked in full.
constexpr DWORD kHttpFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                             INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT |
                             INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                             INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS | INTERNET_FLAG_NO_UI;

void Report(const TUploadProgress& progress, int stage, uint64_t total, uint64_t done) {
  if (progress) {
    progress(stage, total, done);
  }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  bytes = content.str();
  return true;
}

// Must be called right after the failing call, before another call can overwrite GetLastError.
TWebUploadResult LibraryFailure() {
  DWORD code = GetLastError();
  return {static_cast<int32_t>(code), InternetErrorText(code)};
}

TInternetHandle OpenSession(const TInternetProxy& proxy) {
  // Without a proxy the system's settings apply; a given proxy is used for every host except local
  // ones.
  if (proxy.hostAndPort.empty()) {
    return TInternetHandle(
        InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  }
  return TInternetHandle(
      InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PROXY, proxy.hostAndPort.c_str(), "<local>", 0));
}

void SetProxyCredentials(HINTERNET request, const TInternetProxy& proxy) {
  // Set only when either value is given; the lengths exclude the terminator.
  if (proxy.user.empty() && proxy.password.empty()) {
    return;
  }
  InternetSetOptionA(request, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(proxy.user.c_str()),
                     static_cast<DWORD>(proxy.user.size()));
  InternetSetOptionA(request, INTERNET_OPTION_PROXY_PASSWORD,
                     const_cast<char*>(proxy.password.c_str()),
                     static_cast<DWORD>(proxy.password.size()));
}

// done is a running count the caller owns. For example, 2500 bytes go as 1024, 1024 and 452,
// reporting done after each. A short write counts as a failure.
bool WriteInChunks(HINTERNET target, const std::string& bytes, uint64_t total, uint64_t& done,
                   const TUploadProgress& progress) {
  for (size_t at = 0; at < bytes.size(); at += kChunkSize) {
    DWORD length = static_cast<DWORD>(std::min(kChunkSize, bytes.size() - at));
    DWORD written = 0;
    if (!InternetWriteFile(target, bytes.data() + at, length, &written) || written != length) {
      return false;
    }
    done += written;
    Report(progress, 2, total, done);
  }
  return true;
}

std::string QueryText(HINTERNET request, DWORD what) {
  char text[1024] = {};
  // One byte is held back so the text stays terminated; a failed query gives an empty text.
  DWORD size = sizeof text - 1;
  if (!HttpQueryInfoA(request, what, text, &size, nullptr)) {
    return {};
  }
  return std::string(text, size);
}

}  // namespace

std::string InternetErrorText(uint32_t code) {
  char response[3000] = {};
  DWORD responseError = 0;
  DWORD size = sizeof response;
  // The server's last response text, such as an FTP reply, is preferred over the generic
  // description of the code.
  if (InternetGetLastResponseInfoA(&responseError, response, &size) && size > 0) {
    return std::string(response, std::min<DWORD>(size, sizeof response));
  }
  return InternetErrorDescription(code);
}

TWebUploadResult UploadByHttp(const TUploadTarget& target, bool secure,
                              const std::vector<TFormField>& fields,
                              const std::vector<TReportFile>& files,
                              const TUploadProgress& progress) {
  const std::string boundary =
      MultipartBoundary([](uint32_t limit) { return static_cast<uint32_t>(RandomBelow(limit)); });
  std::vector<TFormFile> formFiles;
  for (size_t i = 0; i < files.size(); ++i) {
    // Field names follow the position in files, so an unreadable file leaves a gap: with the
    // second missing, fields 0 and 2 are sent.
    TFormFile file{"fl_upload_file_" + std::to_string(i), files[i].displayName, {}};
    if (ReadWholeFile(files[i].path, file.bytes)) {
      formFiles.push_back(std::move(file));
    }
  }
  // The whole body is built first so its size can be announced before any byte is written.
  const std::string body = MultipartBody(boundary, fields, formFiles);
  const uint64_t total = body.size();

  Report(progress, 0, total, 0);
  TInternetHandle session = OpenSession(target.proxy);
  if (!session) {
    return LibraryFailure();
  }
  TInternetHandle connection(InternetConnectA(session.get(), target.host.c_str(), target.port,
                                              nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) {
    return LibraryFailure();
  }
  Report(progress, 1, total, 0);
  TInternetHandle request(HttpOpenRequestA(connection.get(), "POST", target.path.c_str(), nullptr,
                                           nullptr, nullptr,
                                           kHttpFlags | (secure ? INTERNET_FLAG_SECURE : 0), 0));
  if (!request) {
    return LibraryFailure();
  }
  std::string headers = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
  if (!target.user.empty() || !target.password.empty()) {
    headers += "Authorization: Basic " + Base64Text(target.user + ":" + target.password) + "\r\n";
  }
  if (!HttpAddRequestHeadersA(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                              HTTP_ADDREQ_FLAG_ADD)) {
    return LibraryFailure();
  }
  SetProxyCredentials(request.get(), target.proxy);

  INTERNET_BUFFERSA announce{};
  announce.dwStructSize = sizeof announce;
  // Announcing the total lets the request declare its length while the body follows in chunks.
  announce.dwBufferTotal = static_cast<DWORD>(total);
  if (!HttpSendRequestExA(request.get(), &announce, nullptr, 0, 0)) {
    return LibraryFailure();
  }
  uint64_t done = 0;
  if (!WriteInChunks(request.get(), body, total, done, progress) ||
      !HttpEndRequestA(request.get(), nullptr, 0, 0)) {
    return LibraryFailure();
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                      &size, nullptr)) {
    return {0x7FFFFFFF, QueryText(request.get(), HTTP_QUERY_STATUS_TEXT)};
  }
  // Only 200 counts as success; any other status, including a redirect that is not followed,
  // returns the code and its text.
  if (status == 200) {
    return {};
  }
  return {static_cast<int32_t>(status), QueryText(request.get(), HTTP_QUERY_STATUS_TEXT)};
}

TWebUploadResult UploadByFtp(const TUploadTarget& target, const std::vector<TReportFile>& files,
                             const TUploadProgress& progress) {
  // No files: success without opening a connection.
  if (files.empty()) {
    return {};
  }
  struct Upload {
    std::string remoteName;
    std::string bytes;
  };
  std::vector<Upload> uploads;
  uint64_t total = 0;
  for (const TReportFile& file : files) {
    // Unreadable files are dropped before connecting, and total counts only the readable ones.
    Upload upload{FtpRemoteName(target.path, file.displayName), {}};
    if (ReadWholeFile(file.path, upload.bytes)) {
      total += upload.bytes.size();
      uploads.push_back(std::move(upload));
    }
  }
  Report(progress, 0, total, 0);
  TInternetHandle session = OpenSession(target.proxy);
  if (!session) {
    return LibraryFailure();
  }
  // Passive mode has the client open the data connection.
  TInternetHandle connection(InternetConnectA(session.get(), target.host.c_str(), target.port,
                                              target.user.c_str(), target.password.c_str(),
                                              INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0));
  if (!connection) {
    return LibraryFailure();
  }
  Report(progress, 1, total, 0);
  // Files go one at a time; a failure returns at once, after earlier files have already been
  // written.
  for (const Upload& upload : uploads) {
    TInternetHandle remote(FtpOpenFileA(connection.get(), upload.remoteName.c_str(), GENERIC_WRITE,
                                        FTP_TRANSFER_TYPE_BINARY, 0));
    if (!remote) {
      return LibraryFailure();
    }
    // done restarts for each file while total spans all of them.
    uint64_t done = 0;
    if (!WriteInChunks(remote.get(), upload.bytes, total, done, progress)) {
      return LibraryFailure();
    }
  }
  return {};
}

}  // namespace tessalo

#pragma once
// Uploading the report files to a web server: a multipart POST over HTTP or HTTPS, or
// FTP in passive mode, through WinINet. HTTPS certificates are verified by the library.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crash/delivery/upload_texts.h"
#include "crash/delivery/win32/smtp_sender.h"

namespace tessalo {

struct TInternetProxy {
  std::string hostAndPort;  // "host:port"; empty for the system's own settings
  std::string user;
  std::string password;
};

// Stage 0 before connecting, 1 after, 2 after every chunk written.
using TUploadProgress = std::function<void(int stage, uint64_t total, uint64_t done)>;

struct TUploadTarget {
  std::string host;
  uint16_t port = 0;
  std::string path;  // HTTP resource path, or FTP folder
  std::string user;
  std::string password;
  TInternetProxy proxy;
};

struct TWebUploadResult {
  // 0 sent; otherwise the library's error code, or for HTTP the status code (0x7FFFFFFF
  // when the server's status is not a number).
  int32_t result = 0;
  std::string errorText;
};

// Files that do not exist are left out; file i is the form field "fl_upload_file_<i>".
TWebUploadResult UploadByHttp(const TUploadTarget& target, bool secure,
                              const std::vector<TFormField>& fields,
                              const std::vector<TReportFile>& files,
                              const TUploadProgress& progress);

// Each existing file goes to the folder under the file-name part of its display name.
TWebUploadResult UploadByFtp(const TUploadTarget& target, const std::vector<TReportFile>& files,
                             const TUploadProgress& progress);

// The server's last response text, else the documented description of the code.
std::string InternetErrorText(uint32_t code);

}  // namespace tessalo

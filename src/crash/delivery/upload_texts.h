#pragma once
// Texts of a report upload: the multipart form body, the FTP remote name, the parts of
// the upload address, and the Internet library's error descriptions.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

struct TFormField {
  std::string name;
  std::string value;
};

struct TFormFile {
  std::string fieldName;    // e.g. "fl_upload_file_0"
  std::string displayName;  // the file name the server is told
  std::string bytes;
};

// "---------------------------" and three 4-digit upper-case hex numbers, each drawn
// from `randomBelow(65535)`.
std::string MultipartBoundary(const std::function<uint32_t(uint32_t)>& randomBelow);

// Fields first, then the files, then the closing boundary.
std::string MultipartBody(std::string_view boundary, const std::vector<TFormField>& fields,
                          const std::vector<TFormFile>& files);

// The remote path of one file: the folder, a "/" unless it already ends in one (nothing
// for an empty folder), and the file-name part of the display name.
std::string FtpRemoteName(std::string_view folder, std::string_view displayName);

struct TUploadAddress {
  std::string protocol;  // before "://", empty when there is none
  std::string host;
  std::string path;  // from the first "/" after the host, always ending in "/"
};

// The web address option, trimmed and given a trailing "/".
TUploadAddress SplitUploadAddress(std::string_view url);

// The text a failed upload is recorded with: "HTTP error code: 404 (Not Found)"; result -1
// means the Internet library could not be loaded.
std::string WebDeliveryErrorText(std::string_view protocol, int32_t result,
                                 std::string_view errorText);

// The documented description of a WinINet error code ("12002 The request has timed
// out."), or empty for a code the table does not hold.
std::string InternetErrorDescription(uint32_t code);

}  // namespace tessalo

/*
 * Builds the texts a report upload needs: a random multipart boundary and the form body it
 * separates, the remote name of an FTP file, the protocol, host and path of the upload address,
 * and the message of a failed web delivery or WinINet error code. Every function is pure apart
 * from the random source passed to MultipartBoundary, so the same input always gives the same
 * text. The error table is searched linearly.
 */
#include "crash/delivery/upload_texts.h"

#include <cstdio>

namespace tessalo {
namespace {

struct ErrorRow {
  uint32_t code;
  const char* text;
};

// Codes are listed in ascending order, but lookup does not depend on that. A code that is absent,
// for example 12001, gives no description.
constexpr ErrorRow kInternetErrors[] = {
    {12002, "The request has timed out."},
    {12003, "An extended error was returned from the server."},
    {12004, "An internal error has occurred."},
    {12005, "The URL is invalid."},
    {12006, "The URL scheme could not be recognized, or is not supported."},
    {12007, "The server name could not be resolved."},
    {12013,
     "The request to connect and log on to an FTP server could not be completed "
     "because the supplied user name is incorrect."},
    {12014,
     "The request to connect and log on to an FTP server could not be completed "
     "because the supplied password is incorrect."},
    {12015, "The request to connect to and log on to an FTP server failed."},
    {12016, "The requested operation is invalid."},
    {12020, "The request cannot be made via a proxy."},
    {12028, "The requested item could not be located."},
    {12029, "The attempt to connect to the server failed."},
    {12030, "The connection with the server has been terminated."},
    {12031, "The connection with the server has been reset."},
    {12033, "The request to the proxy was invalid."},
    {12037,
     "SSL certificate date that was received from the server is bad. The certificate "
     "is expired."},
    {12038, "SSL certificate common name (host name field) is incorrect."},
    {12039,
     "The application is moving from a non-SSL to an SSL connection because of a "
     "redirect."},
    {12040,
     "The application is moving from an SSL to an non-SSL connection because of a "
     "redirect."},
    {12041,
     "The content is not entirely secure. Some of the content being viewed may have "
     "come from unsecured servers."},
    {12042,
     "The application is posting and attempting to change multiple lines of text on "
     "a server that is not secure."},
    {12043, "The application is posting data to a server that is not secure."},
    {12044, "The server is requesting client authentication."},
    {12045,
     "The function is unfamiliar with the Certificate Authority that generated the "
     "server's certificate."},
    {12052,
     "The data being submitted to an SSL connection is being redirected to a non-SSL "
     "connection."},
    {12055, "The SSL certificate contains errors."},
    {12111, "The FTP operation was not completed because the session was aborted."},
    {12112, "Passive mode is not available on the server."},
    {12133, "The end of the data has been reached."},
    {12150, "The requested header could not be located."},
    {12151, "The server did not return any headers."},
    {12152, "The server response could not be parsed."},
    {12153, "The supplied header is invalid."},
    {12160, "The HTTP request was not redirected."},
    {12161, "The HTTP cookie requires confirmation."},
    {12162, "The HTTP cookie was declined by the server."},
    {12163, "The Internet connection has been lost."},
    {12164, "The Web site or server indicated is unreachable."},
    {12165, "The designated proxy server cannot be reached."},
    {12166, "There was an error in the automatic proxy configuration script."},
    {12167, "The automatic proxy configuration script could not be downloaded."},
    {12168, "The redirection requires user confirmation."},
    {12169, "SSL certificate is invalid."},
    {12170, "SSL certificate was revoked."},
    {12171, "The function failed due to a security check."},
};

// Drops leading and trailing bytes up to and including the space, which covers tabs, CR and LF.
// The cast to unsigned keeps bytes of 0x80 and above, so non-ASCII text at either end stays.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::string MultipartBoundary(const std::function<uint32_t(uint32_t)>& randomBelow) {
  std::string boundary = "---------------------------";
  // Three 4-digit groups add 12 hex digits. For example, a draw of 255 is written as "00FF".
  for (int i = 0; i < 3; ++i) {
    char digits[8];
    // The mask keeps the value to four hex digits even if the random source returns more than 16
    // bits.
    std::snprintf(digits, sizeof digits, "%04X", randomBelow(65535) & 0xFFFF);
    boundary += digits;
  }
  return boundary;
}

std::string MultipartBody(std::string_view boundary, const std::vector<TFormField>& fields,
                          const std::vector<TFormFile>& files) {
  // Each part opens with "--" and the boundary on its own line. Only the closing line after the
  // last part also ends in "--".
  const std::string separator = "--" + std::string(boundary) + "\r\n";
  std::string body;
  for (const TFormField& field : fields) {
    body += separator + "Content-Disposition: form-data; name=\"" + field.name + "\";\r\n\r\n" +
            field.value + "\r\n";
  }
  for (const TFormFile& file : files) {
    body += separator + "Content-Disposition: form-data; name=\"" + file.fieldName +
            "\"; filename=\"" + file.displayName +
            "\";\r\nContent-Type: application/octet-stream\r\n\r\n" + file.bytes + "\r\n";
  }
  return body + "--" + std::string(boundary) + "--\r\n";
}

std::string FtpRemoteName(std::string_view folder, std::string_view displayName) {
  // Either slash counts as a separator. For example, "C:\logs\bug.el" in folder "/in" becomes
  // "/in/bug.el", and in an empty folder it becomes "bug.el".
  size_t slash = displayName.find_last_of("\\/");
  std::string_view fileName =
      slash == std::string_view::npos ? displayName : displayName.substr(slash + 1);
  std::string remote(folder);
  if (!remote.empty() && remote.back() != '/') {
    remote += '/';
  }
  return remote + std::string(fileName);
}

TUploadAddress SplitUploadAddress(std::string_view url) {
  std::string text(Trimmed(url));
  // The trailing "/" ensures the host is always followed by a slash. So the find below never
  // fails, and the path is at least "/".
  if (text.empty() || text.back() != '/') {
    text += '/';
  }
  TUploadAddress address;
  std::string_view rest = text;
  size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) {
    address.protocol = std::string(rest.substr(0, scheme));
    rest.remove_prefix(scheme + 3);
  }
  size_t slash = rest.find('/');
  address.host = std::string(rest.substr(0, slash));
  address.path = std::string(rest.substr(slash));
  return address;
}

std::string WebDeliveryErrorText(std::string_view protocol, int32_t result,
                                 std::string_view errorText) {
  std::string text = std::string(protocol) + " error code: " + std::to_string(result);
  // For -1 the error text is ignored and only the fixed library message is appended, as in "HTTP
  // error code: -1 - Cannot find ...".
  if (result == -1) {
    text += " - Cannot find the \"wininet.dll\" library.";
  } else if (!errorText.empty()) {
    text += " (" + std::string(errorText) + ")";
  }
  return text;
}

std::string InternetErrorDescription(uint32_t code) {
  // The returned text begins with the number itself, so callers can show it without adding the
  // code.
  for (const ErrorRow& row : kInternetErrors) {
    if (row.code == code) {
      return std::to_string(code) + " " + row.text;
    }
  }
  return {};
}

}  // namespace tessalo

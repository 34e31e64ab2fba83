/*
 * Helpers the delivery tests use to reach the peer processes. The peers folder is fixed at build
 * time, ports come from a list of name and port pairs in that folder, a stored message is found by
 * searching the saved .eml files and paired with its envelope file, and the peers' CA is added to
 * the machine's trusted roots.
 */
#include "delivery_peers.h"

#include <windows.h>

#include <wincrypt.h>

#include <fstream>
#include <sstream>

namespace tessalo::test {

std::string PeersFolder() {
  return DELIVERY_PEERS_DIR;
}

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

uint16_t PeerPort(const std::string& name) {
  std::istringstream lines(ReadFileBytes(PeersFolder() + "\\ports.txt"));
  std::string peer;
  unsigned port = 0;
  // Reads whitespace-separated name and port pairs; the first matching name wins, and a missing
  // file or name gives 0.
  while (lines >> peer >> port) {
    if (peer == name) {
      return static_cast<uint16_t>(port);
    }
  }
  return 0;
}

std::optional<TStoredMail> FindStoredMail(const std::string& marker) {
  const std::string folder = PeersFolder() + "\\mail\\";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*.eml").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  std::optional<TStoredMail> mail;
  do {
    std::string path = folder + found.cFileName;
    std::string content = ReadFileBytes(path);
    if (content.find(marker) != std::string::npos) {
      mail = TStoredMail{content, {}};
      // The envelope lies beside the message under the same stem with an .env extension, one entry
      // per line.
      std::istringstream envelope(ReadFileBytes(path.substr(0, path.size() - 4) + ".env"));
      for (std::string line; std::getline(envelope, line);) {
        mail->envelope.push_back(line);
      }
      break;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return mail;
}

void TrustTestCa() {
  // The static flag makes later calls return at once, so several suites may call it in one
  // process.
  static bool done = false;
  if (done) {
    return;
  }
  std::string der = ReadFileBytes(PeersFolder() + "\\ca.der");
  HCERTSTORE root =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
  if (root != nullptr) {
    CertAddEncodedCertificateToStore(
        root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
        static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
  }
  done = true;
}

}  // namespace tessalo::test

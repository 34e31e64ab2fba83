#pragma once
// A TLS client session over a connected socket, through the platform's Schannel
// (SSPI). The server's certificate chain is verified against the machine's trusted
// roots and the host name; a session that fails either is refused.

#include <winsock2.h>

#include <windows.h>

#define SECURITY_WIN32
#include <security.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

class TTlsSession {
 public:
  // Handshakes and verifies; throws std::runtime_error with the reason.
  TTlsSession(SOCKET socket, const std::string& serverName, uint32_t timeoutMs);
  ~TTlsSession();
  TTlsSession(const TTlsSession&) = delete;
  TTlsSession& operator=(const TTlsSession&) = delete;

  void Send(std::string_view plain);
  // Appends what one record decrypts to; false when the time is up or the peer closed.
  bool Receive(std::string& plain, uint32_t timeoutMs);

 private:
  void Release();
  void Handshake(const std::string& serverName);
  void VerifyServerCertificate(const std::string& serverName);
  bool ReadMore(uint32_t timeoutMs);
  void SendRaw(const void* bytes, size_t length);

  SOCKET socket_;
  uint32_t timeoutMs_;
  CredHandle credentials_{};
  CtxtHandle context_{};
  bool haveCredentials_ = false;
  bool haveContext_ = false;
  SecPkgContext_StreamSizes sizes_{};
  std::string incoming_;  // encrypted bytes not yet used
};

}  // namespace tessalo

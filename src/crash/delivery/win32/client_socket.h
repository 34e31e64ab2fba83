#pragma once
// A blocking IPv4 client socket with one reply time-out and a log of everything said on
// it. The log goes into error texts and from there into reports and message boxes, so
// secret lines are written to it as "***".

// winsock2.h must come before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessalo {

class TTlsSession;

class EFaultSocketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFaultClientSocket {
 public:
  enum TSocketKind { skStream = 1, skDatagram = 2 };

  TFaultClientSocket(std::string host, uint32_t timeoutMs, TSocketKind kind, uint16_t port);
  virtual ~TFaultClientSocket();
  TFaultClientSocket(const TFaultClientSocket&) = delete;
  TFaultClientSocket& operator=(const TFaultClientSocket&) = delete;

  virtual void Connect();
  virtual void Disconnect();

  // Sends every byte (through TLS once it is started); OnChunkSent follows each chunk.
  void SendText(std::string_view text);
  // One datagram, or what a stream has ready within the time-out; empty when nothing came.
  std::string ReceiveWithin(uint32_t timeoutMs);

  // Upgrades the connected stream to TLS, checking the certificate for `serverName`.
  void StartTls(const std::string& serverName);
  bool Secure() const { return tls_ != nullptr; }

  const std::string& SocketLog() const { return socketLog_; }
  void AppendToLog(std::string_view text) { socketLog_ += text; }
  const std::string& Host() const { return host_; }
  uint32_t Timeout() const { return timeoutMs_; }

  std::function<void(size_t sent, size_t total)> OnChunkSent;

 protected:
  // Raises EFaultSocketError with the message and, unless already in it, the log.
  [[noreturn]] void Fail(const std::string& message);

 private:
  std::string host_;
  uint32_t timeoutMs_;
  TSocketKind kind_;
  uint16_t port_;
  SOCKET socket_ = INVALID_SOCKET;
  std::unique_ptr<TTlsSession> tls_;
  std::string socketLog_;
};

// The system's text for a socket error code.
std::string SocketErrorText(int code);

}  // namespace tessalo

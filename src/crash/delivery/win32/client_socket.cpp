/*
 * Drives a blocking IPv4 TCP or UDP socket: Connect resolves the host and opens the socket,
 * StartTls optionally wraps the connected stream, and SendText and ReceiveWithin then go through
 * TLS if it was started and otherwise straight to Winsock. Every failure goes through Fail, which
 * raises EFaultSocketError carrying the connection log. Disconnect drops TLS before closing the
 * socket and clears the log, so a later Connect starts over.
 */
#include "crash/delivery/win32/client_socket.h"

#include <ws2tcpip.h>

#include <mutex>

#include "crash/delivery/win32/tls_session.h"

namespace tessalo {
namespace {

constexpr size_t kChunkSize = 1024;

// The socket library stays started for the rest of the process once a send needed it.
void StartSocketLibrary() {
  // std::call_once makes the start thread-safe and runs it once however many sockets connect. No
  // matching cleanup is done here.
  static std::once_flag started;
  std::call_once(started, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

in_addr ResolveHost(const std::string& host) {
  in_addr address{};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  // Only IPv4 results are asked for, and the first is used. If the lookup fails, the zero-filled
  // address is returned.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  return address;
}

}  // namespace

std::string SocketErrorText(int code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, which LocalFree releases.
  // If no text exists, "error N" is used instead.
  std::string result = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n')) {
    result.pop_back();
  }
  return result;
}

TFaultClientSocket::TFaultClientSocket(std::string host, uint32_t timeoutMs, TSocketKind kind,
                                       uint16_t port)
    : host_(std::move(host)), timeoutMs_(timeoutMs), kind_(kind), port_(port) {}

TFaultClientSocket::~TFaultClientSocket() {
  // The TLS session is destroyed first, while the socket handle it was built on is still open.
  tls_.reset();
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
  }
}

void TFaultClientSocket::Fail(const std::string& message) {
  std::string text = message;
  // The log is appended only if the message does not already contain it, so an error text is never
  // followed by its own log twice.
  if (!socketLog_.empty() && text.find(socketLog_) == std::string::npos) {
    text += "\r\nSocket log:\r\n" + socketLog_;
  }
  throw EFaultSocketError(text);
}

void TFaultClientSocket::Connect() {
  // Connect does nothing on an already-open socket, so calling it twice is harmless.
  if (socket_ != INVALID_SOCKET) {
    return;
  }
  StartSocketLibrary();
  socket_ = socket(AF_INET, kind_ == skStream ? SOCK_STREAM : SOCK_DGRAM,
                   kind_ == skStream ? IPPROTO_TCP : IPPROTO_UDP);
  if (socket_ == INVALID_SOCKET) {
    Fail("Invalid socket: \"" + SocketErrorText(WSAGetLastError()) + "\".");
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port_);
  peer.sin_addr = ResolveHost(host_);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    int code = WSAGetLastError();
    // Closing and resetting the handle before throwing lets a later Connect try again from
    // scratch.
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    Fail("Connection error: \"" + SocketErrorText(code) + "\"");
  }
  // sin_addr is in network byte order, so its bytes read in memory order give the dotted address.
  const auto* b = reinterpret_cast<const uint8_t*>(&peer.sin_addr);
  socketLog_ = "Connected to " + std::to_string(b[0]) + "." + std::to_string(b[1]) + "." +
               std::to_string(b[2]) + "." + std::to_string(b[3]) + " port " +
               std::to_string(port_) + "\r\n";
}

void TFaultClientSocket::Disconnect() {
  tls_.reset();
  if (socket_ != INVALID_SOCKET && closesocket(socket_) != 0) {
    socket_ = INVALID_SOCKET;
    Fail("Cannot close the socket: \"" + SocketErrorText(WSAGetLastError()) + "\"");
  }
  socket_ = INVALID_SOCKET;
  socketLog_.clear();
}

void TFaultClientSocket::SendText(std::string_view text) {
  if (socket_ == INVALID_SOCKET) {
    Fail("Error into \"send\": \"not connected\"");
  }
  size_t sent = 0;
  while (sent < text.size()) {
    // Sends in 1024-byte pieces, so OnChunkSent can report progress, for example 1024, 2048 and
    // 3000 of 3000.
    std::string_view chunk = text.substr(sent, kChunkSize);
    if (tls_) {
      try {
        tls_->Send(chunk);
      } catch (const std::runtime_error& error) {
        Fail(std::string("Error into \"send\": \"") + error.what() + "\"");
      }
    } else {
      int result = send(socket_, chunk.data(), static_cast<int>(chunk.size()), 0);
      if (result <= 0) {
        int code = WSAGetLastError();
        Disconnect();
        Fail("Error into \"send\": \"" + SocketErrorText(code) + "\"");
      }
      // A plain send may accept fewer bytes than offered. Shortening the chunk moves `sent`
      // forward only by what was taken, and the loop resends the rest. For example, 600 of 1024
      // accepted makes the next chunk start at byte 600.
      chunk = chunk.substr(0, static_cast<size_t>(result));
    }
    sent += chunk.size();
    if (OnChunkSent) {
      OnChunkSent(sent, text.size());
    }
  }
}

std::string TFaultClientSocket::ReceiveWithin(uint32_t timeoutMs) {
  std::string received;
  if (socket_ == INVALID_SOCKET) {
    return received;
  }
  if (tls_) {
    try {
      tls_->Receive(received, timeoutMs);
    } catch (const std::runtime_error& error) {
      Fail(std::string("Error into \"recv\": \"") + error.what() + "\"");
    }
    return received;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  // The timeout is split into seconds and microseconds, so 2500 ms becomes 2 s and 500000 µs.
  // Winsock ignores select's first argument.
  timeval wait{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
  if (select(0, &readable, nullptr, nullptr, &wait) <= 0) {
    return received;
  }
  char chunk[8192];
  int result = recv(socket_, chunk, sizeof chunk, 0);
  // A result of 0 means the peer closed the connection. It falls through and returns an empty
  // string, the same as a timeout.
  if (result < 0) {
    Fail("Error into \"recv\": \"" + SocketErrorText(WSAGetLastError()) + "\"");
  }
  received.assign(chunk, static_cast<size_t>(result));
  return received;
}

void TFaultClientSocket::StartTls(const std::string& serverName) {
  try {
    tls_ = std::make_unique<TTlsSession>(socket_, serverName, timeoutMs_);
  } catch (const std::runtime_error& error) {
    Fail(error.what());
  }
  // This marker appears in later error texts, showing that the failure happened after the upgrade.
  socketLog_ += "(TLS started)\r\n";
}

}  // namespace tessalo

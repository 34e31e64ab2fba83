#pragma once
// One SMTP conversation: commands, their replies, and the reply codes each step accepts.

#include <initializer_list>
#include <string>

#include "crash/delivery/win32/client_socket.h"

namespace tessalo {

class TFaultClientSMTP : public TFaultClientSocket {
 public:
  TFaultClientSMTP(std::string host, uint32_t timeoutMs, uint16_t port)
      : TFaultClientSocket(std::move(host), timeoutMs, skStream, port) {}

  // Connects and expects the 220 greeting; anything else raises with the greeting.
  void Connect() override;

  // Waits for one whole reply; true when its code is one of `codes`.
  bool ExpectReply(std::initializer_list<int> codes);

  // Sends the line (CRLF added) and raises with the log unless the reply is one of
  // `codes`. A secret line is logged as "***".
  void Command(const std::string& text, std::initializer_list<int> codes, bool secret = false);

  // The last reply received, all its lines.
  const std::string& LastReply() const { return lastReply_; }

 private:
  std::string lastReply_;
};

}  // namespace tessalo

/*
 * Runs an SMTP exchange over a stream socket. Connect reads the greeting, and Command sends a line
 * and judges the answer through ExpectReply. ExpectReply gathers the reply's parts into lastReply_
 * for LastReply and adds them to the socket log.
 */
#include "crash/delivery/win32/smtp_client.h"

#include <algorithm>

#include "crash/delivery/smtp_reply.h"

namespace tessalo {

void TFaultClientSMTP::Connect() {
  TFaultClientSocket::Connect();
  if (!ExpectReply({220})) {
    Fail(SocketLog());
  }
}

bool TFaultClientSMTP::ExpectReply(std::initializer_list<int> codes) {
  lastReply_.clear();
  // One deadline covers every part of a multi-line reply, so a reply arriving in pieces gets
  // Timeout() in total, not per piece.
  const ULONGLONG deadline = GetTickCount64() + Timeout();
  while (!IsCompleteReply(lastReply_)) {
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      break;
    }
    std::string part = ReceiveWithin(static_cast<uint32_t>(deadline - now));
    if (part.empty()) {
      break;
    }
    lastReply_ += part;
    AppendToLog(part);
  }
  // Only a reply with no bytes at all counts as a timeout; an incomplete reply is still judged by
  // its code.
  if (lastReply_.empty()) {
    Fail("Socket timeout.");
  }
  int code = ReplyCode(lastReply_);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void TFaultClientSMTP::Command(const std::string& text, std::initializer_list<int> codes,
                               bool secret) {
  std::string line = text;
  if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) {
    line += "\r\n";
  }
  SendText(line);
  AppendToLog(secret ? std::string("***\r\n") : line);
  if (!ExpectReply(codes)) {
    Fail(SocketLog());
  }
}

}  // namespace tessalo

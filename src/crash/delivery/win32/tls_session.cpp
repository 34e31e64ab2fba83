/*
 * Wraps a connected socket in a TLS client session through SSPI Schannel. The constructor acquires
 * outbound credentials and runs the handshake. It then checks the server's chain and host name
 * itself and reads the record sizes Send needs; any failure releases the handles and throws. After
 * that, Send encrypts plain text record by record and Receive decrypts one record per call.
 * incoming_ holds raw bytes read but not yet consumed and carries over from the handshake to
 * Receive.
 */
#include "crash/delivery/win32/tls_session.h"

#include <schannel.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tessalo {
namespace {

// ISC_REQ_ALLOCATE_MEMORY makes the package allocate every output token, which OutputToken then
// frees; ISC_REQ_STREAM selects the stream record layout Send and Receive rely on.
constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                ISC_REQ_EXTENDED_ERROR;

std::string CodeText(const char* what, long code) {
  char text[128];
  wsprintfA(text, "%s failed (0x%08lX).", what, static_cast<unsigned long>(code));
  return text;
}

[[noreturn]] void Fail(const std::string& text) {
  throw std::runtime_error(text);
}

// Output tokens are allocated by the package; this frees them on every path.
struct OutputToken {
  SecBuffer buffer{0, SECBUFFER_TOKEN, nullptr};
  SecBufferDesc desc{SECBUFFER_VERSION, 1, &buffer};
  ~OutputToken() {
    if (buffer.pvBuffer != nullptr) {
      FreeContextBuffer(buffer.pvBuffer);
    }
  }
};

// length counts the terminator, and the resize drops it; a failed conversion gives length 0, a
// one-character string, and so an empty result.
std::wstring Wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(length > 0 ? length : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

TTlsSession::TTlsSession(SOCKET socket, const std::string& serverName, uint32_t timeoutMs)
    : socket_(socket), timeoutMs_(timeoutMs) {
  SCHANNEL_CRED cred{};
  cred.dwVersion = SCHANNEL_CRED_VERSION;
  // The chain is checked below, where a failure can be told in words.
  cred.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  TimeStamp expiry;
  SECURITY_STATUS status =
      AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND,
                                nullptr, &cred, nullptr, nullptr, &credentials_, &expiry);
  if (status != SEC_E_OK) {
    Fail(CodeText("TLS credentials", status));
  }
  // Set only after success, so Release frees only what was acquired.
  haveCredentials_ = true;
  try {
    Handshake(serverName);
    VerifyServerCertificate(serverName);
    status = QueryContextAttributesA(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
    if (status != SEC_E_OK) {
      Fail(CodeText("TLS stream sizes", status));
    }
  } catch (...) {
    // A constructor that throws never runs the destructor, so the handles acquired so far are
    // released here before rethrowing.
    Release();
    throw;
  }
}

TTlsSession::~TTlsSession() {
  Release();
}

void TTlsSession::Release() {
  if (haveContext_) {
    DeleteSecurityContext(&context_);
    haveContext_ = false;
  }
  if (haveCredentials_) {
    FreeCredentialsHandle(&credentials_);
    haveCredentials_ = false;
  }
}

void TTlsSession::SendRaw(const void* bytes, size_t length) {
  const char* at = static_cast<const char*>(bytes);
  while (length > 0) {
    // send may take fewer bytes than asked; the loop sends the rest from where it stopped.
    int sent = send(socket_, at, static_cast<int>(length), 0);
    if (sent <= 0) {
      Fail(CodeText("TLS send", WSAGetLastError()));
    }
    at += sent;
    length -= static_cast<size_t>(sent);
  }
}

bool TTlsSession::ReadMore(uint32_t timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  // For example, 2500 ms becomes 2 s and 500000 µs.
  timeval wait{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
  // Zero means the wait ran out and a negative value an error; both, like a closed peer below,
  // read as no more data.
  if (select(0, &readable, nullptr, nullptr, &wait) <= 0) {
    return false;
  }
  char chunk[16384];
  int received = recv(socket_, chunk, sizeof chunk, 0);
  if (received <= 0) {
    return false;
  }
  incoming_.append(chunk, static_cast<size_t>(received));
  return true;
}

void TTlsSession::Handshake(const std::string& serverName) {
  DWORD outFlags = 0;
  TimeStamp expiry;
  {
    OutputToken out;
    // The first call has no context and no input; it must yield the opening token and ask to
    // continue.
    SECURITY_STATUS status = InitializeSecurityContextA(
        &credentials_, nullptr, const_cast<char*>(serverName.c_str()), kContextFlags, 0, 0, nullptr,
        0, &context_, &out.desc, &outFlags, &expiry);
    if (status != SEC_I_CONTINUE_NEEDED) {
      Fail(CodeText("TLS handshake", status));
    }
    // The context exists from here on, so later failures delete it.
    haveContext_ = true;
    SendRaw(out.buffer.pvBuffer, out.buffer.cbBuffer);
  }
  while (true) {
    // Bytes left over from the previous round are fed in before any new read.
    if (incoming_.empty() && !ReadMore(timeoutMs_)) {
      Fail("TLS handshake: the server did not answer.");
    }
    SecBuffer in[2] = {
        {static_cast<unsigned long>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
        {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
    OutputToken out;
    SECURITY_STATUS status = InitializeSecurityContextA(
        &credentials_, &context_, const_cast<char*>(serverName.c_str()), kContextFlags, 0, 0,
        &inDesc, 0, nullptr, &out.desc, &outFlags, &expiry);
    // A partial record: read more and retry with the whole buffer, which still starts at the same
    // byte.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      if (!ReadMore(timeoutMs_)) {
        Fail("TLS handshake: the server did not answer.");
      }
      continue;
    }
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
      Fail(CodeText("TLS handshake", status));
    }
    if (out.buffer.cbBuffer > 0 && out.buffer.pvBuffer != nullptr) {
      SendRaw(out.buffer.pvBuffer, out.buffer.cbBuffer);
    }
    // An EXTRA buffer counts bytes at the end of incoming_ that belong to the next message; with
    // 500 bytes and 120 extra, the first 380 are erased and the last 120 kept.
    if (in[1].BufferType == SECBUFFER_EXTRA && in[1].cbBuffer > 0 &&
        in[1].cbBuffer <= incoming_.size()) {
      incoming_.erase(0, incoming_.size() - in[1].cbBuffer);
    } else {
      incoming_.clear();
    }
    // On success any leftover bytes stay in incoming_ for the first Receive.
    if (status == SEC_E_OK) {
      return;
    }
  }
}

void TTlsSession::VerifyServerCertificate(const std::string& serverName) {
  PCCERT_CONTEXT certificate = nullptr;
  SECURITY_STATUS status =
      QueryContextAttributesA(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate);
  if (status != SEC_E_OK || certificate == nullptr) {
    Fail("The server sent no certificate.");
  }
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // The certificate's own store supplies the intermediates the server sent.
  BOOL built = CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore,
                                       &chainPara, 0, nullptr, &chain);
  CertFreeCertificateContext(certificate);
  if (!built) {
    Fail(CodeText("Building the certificate chain", static_cast<long>(GetLastError())));
  }
  std::wstring name = Wide(serverName);
  HTTPSPolicyCallbackData https{};
  https.cbStruct = sizeof https;
  https.dwAuthType = AUTHTYPE_SERVER;
  https.pwszServerName = name.data();
  CERT_CHAIN_POLICY_PARA policyPara{};
  policyPara.cbSize = sizeof policyPara;
  policyPara.pvExtraPolicyPara = &https;
  CERT_CHAIN_POLICY_STATUS policyStatus{};
  policyStatus.cbSize = sizeof policyStatus;
  // The SSL policy with AUTHTYPE_SERVER checks that the chain ends in a root the machine accepts
  // and that the certificate names serverName.
  BOOL checked =
      CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policyStatus);
  CertFreeCertificateChain(chain);
  if (!checked || policyStatus.dwError != 0) {
    // The code is the policy's error when the check ran, else the call's own error.
    Fail(CodeText("The server's certificate is not trusted: verification",
                  static_cast<long>(checked ? policyStatus.dwError : GetLastError())));
  }
}

void TTlsSession::Send(std::string_view plain) {
  while (!plain.empty()) {
    // Each record carries at most cbMaximumMessage bytes; with 16384, 40000 bytes go as 16384,
    // 16384 and 7232.
    size_t part = std::min<size_t>(plain.size(), sizes_.cbMaximumMessage);
    std::vector<char> record(sizes_.cbHeader + part + sizes_.cbTrailer);
    memcpy(record.data() + sizes_.cbHeader, plain.data(), part);
    SecBuffer buffers[4] = {
        {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
        {static_cast<unsigned long>(part), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
        {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + part},
        {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    SECURITY_STATUS status = EncryptMessage(&context_, 0, &desc, 0);
    if (status != SEC_E_OK) {
      Fail(CodeText("TLS encryption", status));
    }
    // EncryptMessage may shorten the trailer, so the lengths to send are read back from the
    // buffers.
    SendRaw(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
    plain.remove_prefix(part);
  }
}

bool TTlsSession::Receive(std::string& plain, uint32_t timeoutMs) {
  while (true) {
    if (!incoming_.empty()) {
      SecBuffer buffers[4] = {
          {static_cast<unsigned long>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
          {0, SECBUFFER_EMPTY, nullptr},
          {0, SECBUFFER_EMPTY, nullptr},
          {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
      // Decryption works in place inside incoming_, so the plain bytes and any EXTRA tail are
      // copied out before incoming_ is replaced.
      SECURITY_STATUS status = DecryptMessage(&context_, &desc, 0, nullptr);
      if (status == SEC_E_OK) {
        std::string extra;
        for (const SecBuffer& buffer : buffers) {
          if (buffer.BufferType == SECBUFFER_DATA && buffer.pvBuffer != nullptr) {
            plain.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
          } else if (buffer.BufferType == SECBUFFER_EXTRA && buffer.pvBuffer != nullptr) {
            extra.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
          }
        }
        // The extra bytes begin the next record; keeping them lets the next call decrypt it
        // without reading.
        incoming_ = extra;
        return true;
      }
      // The peer's close notice ends the stream like a closed socket.
      if (status == SEC_I_CONTEXT_EXPIRED) {
        return false;
      }
      if (status != SEC_E_INCOMPLETE_MESSAGE) {
        Fail(CodeText("TLS decryption", status));
      }
    }
    // Reached with nothing buffered or with an incomplete record; each read may wait the full
    // timeoutMs again.
    if (!ReadMore(timeoutMs)) {
      return false;
    }
  }
}

}  // namespace tessalo

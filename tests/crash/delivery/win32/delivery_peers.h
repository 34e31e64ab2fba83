#pragma once
// The peers that tests/crash/delivery/peers/peers.sh started for this test program:
// their ports, the mail they stored, and the test CA made trusted in the Wine prefix.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessalo::test {

// The folder of the peers, as this program sees it.
std::string PeersFolder();

// Port of the named peer ("plain", "secure", ...); 0 when it is not listed.
uint16_t PeerPort(const std::string& name);

struct TStoredMail {
  std::string content;                // the message as the server received it
  std::vector<std::string> envelope;  // sender, recipients, signed-in user
};

// The stored message whose text contains `marker` (tests mark their subjects).
std::optional<TStoredMail> FindStoredMail(const std::string& marker);

// Adds the peers' CA to the machine's trusted roots (once).
void TrustTestCa();

std::string ReadFileBytes(const std::string& path);

}  // namespace tessalo::test

#pragma once
// Reading the container of a module's "FLDATA" resource: version and build date, the
// crash reporter's options, the password check and the inflated debug block. Reads a
// byte span only; finding the resource of a loaded module is the caller's part.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessalo {

class TFaultModuleOptions;

// Asked for the password of a module's debug names; gets the password tried so far.
using TPasswordRequest = std::function<std::string(const std::string& current)>;

struct TEmbeddedLoadSettings {
  // A module registered only to be listed: no password check, no debug block.
  bool listingOnly = false;
  bool isMainExecutable = true;
  // The module's own exported password handler, when it has one.
  TPasswordRequest modulePasswordRequest;
  // The handlers registered with the crash reporter, asked in turn for other modules
  // whose password did not pass.
  std::vector<TPasswordRequest> reporterPasswordRequests;
  // Receives the options block when given; its failure to read them does not fail
  // the load.
  TFaultModuleOptions* options = nullptr;
};

struct TEmbeddedData {
  uint16_t version = 0;  // after the 600..602 rule
  double buildDate = 0;  // days since 1899-12-30
  std::array<uint8_t, 2> flags{};
  std::vector<uint8_t> optionsBlock;  // the inflated options stream
  std::string password;
  bool passwordValid = false;
  std::vector<uint8_t> debugBlock;  // S bytes; empty for a listing
};

// Nothing when the resource holds no usable container: a wrong magic, a version above
// the reader's, a truncated field or a block that does not inflate.
std::optional<TEmbeddedData> LoadEmbeddedData(std::span<const uint8_t> resource,
                                              const TEmbeddedLoadSettings& settings = {});

// The address of the run-time routine with this id in the module's symbol table.
std::optional<uint64_t> EmbeddedSymbolAddress(std::span<const uint8_t> resource,
                                              uint64_t moduleBase, uint8_t id);

// Whether the 4 bytes of the password check, deciphered with password, give a magic.
bool PasswordMatches(std::span<const uint8_t, 4> check, const std::string& password);

}  // namespace tessalo

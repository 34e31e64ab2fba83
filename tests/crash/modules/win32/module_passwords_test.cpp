// Registration of a library whose debug names are protected by a password: the library's
// own password event is asked first, then the handlers registered with the reporter.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "container_fixtures.h"
#include "crash/intercept/win32/fault_events.h"
#include "crash/modules/win32/fault_modules_list.h"

namespace tessalo {
namespace {

// A copy of the password module with a container enciphered with `password`.
class ProtectedLibrary {
 public:
  // Makes a fresh copy of the password module in the temp folder. It replaces the copy's FLDATA
  // resource with a container enciphered with `password`, and only then loads it, so the mapped
  // image carries the new container while the exported event still answers with its own fixed
  // text.
  ProtectedLibrary(const std::string& name, const std::string& password) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::filesystem::path(temp) / (name + ".dll");
    std::filesystem::copy_file(TESSALO_PASSWORD_MODULE, path_,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<uint8_t> container =
        WriteContainer(fixtures::SampleContent(kEmbeddedVersion, password));
    HANDLE update = BeginUpdateResourceW(path_.c_str(), FALSE);
    EXPECT_NE(update, nullptr);
    EXPECT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), L"FLDATA",
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), container.data(),
                                static_cast<DWORD>(container.size())));
    EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    // A null handle is left for the caller to check, and the destructor then skips FreeLibrary.
    module_ = LoadLibraryW(path_.c_str());
  }
  ~ProtectedLibrary() {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
    // The error_code overload reports removal errors instead of throwing, so a file that cannot be
    // removed does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  // This address is 0x1000 bytes past the load address. The tests use it to find the library by an
  // address inside it rather than by its handle.
  uint64_t Inside() const { return reinterpret_cast<uint64_t>(module_) + 0x1000; }
  HMODULE Module() const { return module_; }

 private:
  std::filesystem::path path_;
  HMODULE module_ = nullptr;
};

TEST(ModulePasswordsTest, TheModulesEventIsAskedFirstThenTheReportersHandlers) {
  // Each case enciphers the library with `password`, and the library's own event offers "module
  // secret". `known` is the password finally kept: the first one that opens the container, or the
  // event's answer when none does.
  struct {
    const char* what;
    const char* password;
    const char* reporterAnswer;  // none: no handler registered
    bool valid;
    const char* known;
  } cases[] = {
      {"the module's own event knows it", "module secret", nullptr, true, "module secret"},
      {"a reporter's handler knows it", "reporter secret", "reporter secret", true,
       "reporter secret"},
      {"nobody knows it", "forgotten", "a guess", false, "module secret"},
  };
  // Each case gets its own file name, so no case reuses a copy that an earlier case may still
  // hold.
  int copy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProtectedLibrary library("tessalo_protected_" + std::to_string(copy++), c.password);
    ASSERT_NE(library.Module(), nullptr) << GetLastError();
    TFaultModulesList modules;
    if (c.reporterAnswer != nullptr) {
      const std::string answer = c.reporterAnswer;
      // The handler owns its copy of the answer and ignores the string it is given.
      modules.AddPasswordRequest([answer](const std::string&) { return answer; });
    }
    // Listing finds the embedded data and its options without asking for a password. So `password`
    // is still empty, even in the case where the module's event could answer.
    TFaultModuleInfo* listed = modules.ListedModuleOfAddress(library.Inside());
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->hasEmbeddedData);
    EXPECT_TRUE(listed->password.empty()) << "a listing asks for no password";
    EXPECT_EQ(listed->options->Data().smtpServer, "mail.example") << "options of its own";

    // Looking up the same address returns the same entry, now with the password resolved: first
    // the module's event, then the handler. For "nobody knows it" both fail, and the event's
    // "module secret" stays as the known password.
    TFaultModuleInfo* entry = modules.ModuleOfAddress(library.Inside());
    ASSERT_EQ(entry, listed);
    EXPECT_EQ(entry->kind, mkLibrary);
    EXPECT_EQ(entry->passwordValid, c.valid);
    EXPECT_EQ(entry->password, c.known);
    EXPECT_NE(entry->embedded, nullptr);
  }
}

// The program's receivers answer through the handler the reporter registers.
class TPasswordReceiver : public TFaultlogReceiver {
 public:
  explicit TPasswordReceiver(std::string answer) : answer_(std::move(answer)) {}
  // Records the password it was offered, then overwrites it with the fixed answer.
  void PasswordRequest(const TFaultExceptionRecord*, std::string& password) override {
    tried_ = password;
    password = answer_;
  }
  std::string tried_;

 private:
  std::string answer_;
};

TEST(ModulePasswordsTest, TheReportersReceiversAreAskedWhenTheModulesOwnAnswerFails) {
  const struct {
    const char* what;
    const char* receiverAnswer;  // none: no receiver registered
    bool valid;
    const char* known;
  } cases[] = {
      {"a receiver knows it", "receiver secret", true, "receiver secret"},
      {"a receiver guesses wrong", "a guess", false, "module secret"},
      {"no receiver", nullptr, false, "module secret"},
  };
  int copy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every library is enciphered with "receiver secret". The module's own event ("module secret")
    // does not open it, so the receivers are always asked.
    ProtectedLibrary library("tessalo_receivers_" + std::to_string(copy++), "receiver secret");
    ASSERT_NE(library.Module(), nullptr) << GetLastError();
    // The receiver is built in every case but registered only when the case has an answer. With
    // none registered, ReceiversPasswordRequest has nobody to ask.
    TPasswordReceiver receiver(c.receiverAnswer != nullptr ? c.receiverAnswer : "");
    if (c.receiverAnswer != nullptr) {
      RegisterFaultlogReceiver(&receiver);
    }
    TFaultModulesList modules;
    modules.AddPasswordRequest(ReceiversPasswordRequest());
    TFaultModuleInfo* entry = modules.ModuleOfAddress(library.Inside());
    // Unregistered before any ASSERT can return early, so the registry never keeps a pointer to
    // this loop-local receiver.
    UnregisterFaultlogReceiver(&receiver);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->passwordValid, c.valid);
    EXPECT_EQ(entry->password, c.known);
    if (c.receiverAnswer != nullptr) {
      // The receiver is offered the password already tried, which is the module's own answer.
      EXPECT_EQ(receiver.tried_, "module secret") << "the receiver hears what was tried";
    }
  }
}

}  // namespace
}  // namespace tessalo

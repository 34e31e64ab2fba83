#pragma once
// A fresh folder for the test's files, removed with everything in it at the end.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tessalo::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  void Write(std::string_view name, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tessalo::test

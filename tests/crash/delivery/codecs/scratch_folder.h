/*
 * Gives each test its own temporary folder, created on construction and removed with its contents
 * on destruction, plus helpers that write, read, time-stamp and fill files for the zip tests.
 */
#pragma once
// A fresh folder under the temporary folder for one test, removed afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace tessalo {

class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name plus a random number keeps the folders of different tests and repeated runs
    // apart; outside a running test the name falls back to "test".
    std::string name = std::string("codecs-") + (test ? test->name() : "test") + "-" +
                       std::to_string(std::random_device{}());
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::filesystem::path Write(std::string_view name, std::string_view content) const {
    std::filesystem::path file = path_ / name;
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete when its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the file a modification time in the local time zone.
inline void SetLocalModifiedTime(const std::filesystem::path& file, int year, int month, int day,
                                 int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative tm_isdst lets mktime decide whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  auto systemTime = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(
      file, std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
                std::chrono::file_clock::from_sys(systemTime)));
}

// Bytes that deflate cannot shrink, the same on every run.
inline std::string NoiseBytes(size_t count, uint32_t seed) {
  // A fixed seed repeats the same sequence on every run, and each output keeps only its low eight
  // bits.
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  return bytes;
}

}  // namespace tessalo

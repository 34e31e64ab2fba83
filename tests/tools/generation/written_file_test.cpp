/*
 * Checks that TExpectedContent regenerates what a file should hold from its TWrittenFile record.
 * The record covers random bytes resumed from new states at given offsets, a single repeated
 * character, repeated text, zeros for empty text, and a random tail after the content. Each file
 * is read back in pieces of 1, 4, 100 and 4096 bytes, so piece boundaries must not change the
 * bytes. TWrittenFiles must keep one record per path, with paths compared regardless of case.
 */
#include "tools/generation/written_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/random_generator.h"
#include "tools/generation/written_files.h"

namespace tessalo {
namespace {

// The state is taken by value, so the caller's seed is unchanged.
std::vector<uint8_t> Draws(uint32_t state, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) {
    b = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
  return bytes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// text must not be empty, since its size is the divisor.
std::vector<uint8_t> Repeated(const std::string& text, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(text[i % text.size()]);
  }
  return bytes;
}

// Reads the expected bytes in pieces of `piece` bytes, as a verification would.
std::vector<uint8_t> Expected(const TWrittenFile& file, size_t piece) {
  TExpectedContent content(file);
  // TotalSize includes the tail: the tail case is 5 content bytes plus 1024 random ones.
  std::vector<uint8_t> bytes(static_cast<size_t>(file.TotalSize()));
  // The last piece is shorter when the size is not a multiple, e.g. 3000 bytes in pieces of 4096
  // is a single piece of 3000.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    content.Next(bytes.data() + at, std::min(piece, bytes.size() - at));
  }
  return bytes;
}

TEST(ExpectedContent, ProducesWhatEachContentModeWrote) {
  TWrittenFile random{.path = "r", .contentSize = 3000, .resumes = {{0, 77}}};
  // At offset 1024 the generator restarts from state 5, so 1024 bytes come from state 77 and the
  // other 1976 from state 5.
  TWrittenFile resumed{.path = "s", .contentSize = 3000, .resumes = {{0, 77}, {1024, 5}}};
  TWrittenFile single{
      .path = "x", .contentSize = 700, .mode = TContentMode::SingleCharacter, .text = "x"};
  TWrittenFile text{
      .path = "t", .contentSize = 2500, .mode = TContentMode::RepeatedText, .text = "line\r\n"};
  // Repeated text with no text gives zero bytes.
  TWrittenFile emptied{.path = "e", .contentSize = 10, .mode = TContentMode::RepeatedText};
  // After the 5 content bytes come 1024 bytes drawn from tailState 42.
  TWrittenFile tail{.path = "u",
                    .contentSize = 5,
                    .mode = TContentMode::RepeatedText,
                    .text = "ab",
                    .hasTail = true,
                    .tailState = 42};
  struct Case {
    const TWrittenFile& file;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {random, Draws(77, 3000)},
      {resumed, Joined(Draws(77, 1024), Draws(5, 1976))},
      {single, std::vector<uint8_t>(700, 'x')},
      {text, Repeated("line\r\n", 2500)},
      {emptied, std::vector<uint8_t>(10, 0)},
      {tail, Joined(Repeated("ab", 5), Draws(42, 1024))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.path);
    for (size_t piece : {1u, 4u, 100u, 4096u}) {
      EXPECT_EQ(Expected(c.file, piece), c.bytes) << "read in pieces of " << piece;
    }
  }
}

TEST(WrittenFiles, ANameWrittenAgainKeepsOnlyItsLastContent) {
  TWrittenFiles files;
  files.Add({.path = "C:\\out\\Tessalo 123.bin", .contentSize = 1});
  files.Add({.path = "C:\\out\\Tessalo 124.bin", .contentSize = 2});
  // Matches the first path apart from case, so it replaces that record in its place with its own
  // spelling and size, leaving two records.
  files.Add({.path = "c:\\OUT\\tessalo 123.BIN", .contentSize = 3});
  ASSERT_EQ(files.Count(), 2u);
  EXPECT_EQ(files.Files()[0].contentSize, 3);
  EXPECT_EQ(files.Files()[0].path, "c:\\OUT\\tessalo 123.BIN");
  EXPECT_EQ(files.Files()[1].contentSize, 2);
}

}  // namespace
}  // namespace tessalo

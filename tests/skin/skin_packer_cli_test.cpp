// Runs the skin_packer program as the build does.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skin/store/property_framing.h"
#include "skin/store/quick_ini.h"
#include "skin/store/skin_reader.h"
#include "store_fixtures.h"
#include "temp_folder.h"

namespace tessalo::skin {
namespace {

using fixtures::MakeBmp;
using fixtures::ReadFile;
using fixtures::TTempFolder;

// Runs the packer through the shell with its compile-time path in single quotes and its stderr
// sent to stderr.txt in the folder. It returns the exit code, or -1 when the process did not exit
// normally, such as when a signal ended it. Arguments must already be quoted by the caller.
int RunPacker(const std::string& arguments, const TTempFolder& folder) {
  std::string command = "'" SKIN_PACKER_PATH "' " + arguments + " 2>'" +
                        (folder.Path() / "stderr.txt").string() + "'";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wraps a path in single quotes for the shell; a path that itself contains a quote would break the
// command.
std::string Quote(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Writes one INI file and two bitmaps into a new folder. With reversed set the files are created
// in the opposite order, so any dependence of the output on directory order would show.
void WriteSkin(const std::filesystem::path& folder, bool reversed) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"skin.ini", fixtures::Bytes("[Buttons]\r\nImage=Button.bmp\r\n")},
      {"Button.bmp", MakeBmp(16, 8, 24)},
      {"border.bmp", MakeBmp(4, 30, 8)},
  };
  if (reversed) {
    std::reverse(files.begin(), files.end());
  }
  std::filesystem::create_directory(folder);
  for (const auto& [name, bytes] : files) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
}

TEST(SkinPackerCliTest, PacksAFolderIntoAStoreTheReaderLoads) {
  TTempFolder work;
  WriteSkin(work.Path() / "skin", false);
  ASSERT_EQ(RunPacker(Quote(work.Path() / "skin") + " " + Quote(work.Path() / "skin.bin"), work),
            0);

  TSkinReader reader;
  // The packed file must load as a store, and its version must be the newest one.
  ASSERT_TRUE(reader.ReadStore(ReadFile(work.Path() / "skin.bin")));
  EXPECT_EQ(reader.Header().version, kNewestStoreVersion);
  TMemoryStream text;
  // The INI file is found by the part ".ini", and its stored name is lowered.
  ASSERT_EQ(reader.FindEntry(".ini", text), "skin.ini");
  TQuickIni ini;
  ini.LoadFromStream(&text);
  TMemoryStream bitmap;
  // The INI names "Button.bmp" while the store holds it lowered, so the lookup also checks that
  // GetEntry ignores case.
  ASSERT_TRUE(reader.GetEntry(ini.ReadString("Buttons", "Image", ""), bitmap));
  EXPECT_EQ(std::vector<uint8_t>(bitmap.Bytes().begin(), bitmap.Bytes().end()), MakeBmp(16, 8, 24));
}

TEST(SkinPackerCliTest, GivesTheSameBytesWhateverOrderTheFilesWereMadeIn) {
  TTempFolder work;
  WriteSkin(work.Path() / "one", false);
  WriteSkin(work.Path() / "two", true);
  ASSERT_EQ(RunPacker(Quote(work.Path() / "one") + " " + Quote(work.Path() / "one.bin"), work), 0);
  ASSERT_EQ(RunPacker(Quote(work.Path() / "two") + " " + Quote(work.Path() / "two.bin"), work), 0);
  // Both folders hold the same files made in opposite orders, so the two outputs must be byte for
  // byte equal.
  EXPECT_EQ(ReadFile(work.Path() / "one.bin"), ReadFile(work.Path() / "two.bin"));
}

TEST(SkinPackerCliTest, FramedOutputIsThePropertyValue) {
  TTempFolder work;
  WriteSkin(work.Path() / "skin", false);
  ASSERT_EQ(RunPacker(Quote(work.Path() / "skin") + " " + Quote(work.Path() / "plain.bin"), work),
            0);
  ASSERT_EQ(
      RunPacker("--framed " + Quote(work.Path() / "skin") + " " + Quote(work.Path() / "framed.bin"),
                work),
      0);
  // With --framed, the output must be exactly the plain store with its four-byte count in front.
  EXPECT_EQ(ReadFile(work.Path() / "framed.bin"),
            WriteSkinStreamProperty(ReadFile(work.Path() / "plain.bin")));
}

TEST(SkinPackerCliTest, FailsWithAMessage) {
  TTempFolder work;
  // Missing arguments are a usage error with exit code 2, while a packing failure below exits with
  // 1.
  EXPECT_EQ(RunPacker("", work), 2);
  EXPECT_EQ(RunPacker("only-one-argument", work), 2);

  EXPECT_EQ(RunPacker(Quote(work.Path() / "missing") + " " + Quote(work.Path() / "out.bin"), work),
            1);
  std::vector<uint8_t> message = ReadFile(work.Path() / "stderr.txt");
  EXPECT_NE(std::string(message.begin(), message.end()).find("skin_packer: Cannot list"),
            std::string::npos);
  // A failed run must not leave a partial output file.
  EXPECT_FALSE(std::filesystem::exists(work.Path() / "out.bin"));
}

}  // namespace
}  // namespace tessalo::skin

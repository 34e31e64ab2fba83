/*
 * Checks two archive helpers against files in a fresh scratch folder. ZipReportFiles is expected
 * to do several things: pack a list of files into one archive under their bare file names, encrypt
 * them when a password is given, mark non-ASCII names as UTF-8, drop a name that cannot be
 * converted, and, for an empty list, report failure and create nothing. KeepArchiveCopies is
 * expected to prune a folder's .zip files down to ten, deleting those whose names sort first
 * without regard to case, read-only ones included. Archives are read back through ReadZipEntries,
 * so the checks do not rest on the writer's own view of its output.
 */
#include "crash/delivery/codecs/report_archives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "zip_test_reader.h"

namespace tessalo {
namespace {

TEST(ZipReportFiles, EmptyListCreatesNoArchive) {
  ScratchFolder scratch;
  std::filesystem::path archive = scratch.Path() / "BugReport.zip";
  // An empty list must give false before any file is opened, so not even an empty archive is left
  // behind.
  EXPECT_FALSE(ZipReportFiles(archive, "pw", {}));
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST(ZipReportFiles, StoresEachFileUnderItsNameWithoutFolder) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path() / "logs");
  std::vector<std::filesystem::path> files = {
      scratch.Write("logs/Tessalo.flog", "log text"),
      scratch.Write("BugReport.txt", "report text"),
  };
  std::filesystem::path archive = scratch.Path() / "BugReport.zip";
  // The first file sits in a subfolder; its entry must drop that folder and keep only
  // "Tessalo.flog".
  ASSERT_TRUE(ZipReportFiles(archive, "secret", files));

  std::vector<ZipTestEntry> entries = ReadZipEntries(ReadFileBytes(archive));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Tessalo.flog");
  EXPECT_EQ(entries[1].name, "BugReport.txt");
  // Bit 0 of the general purpose flags is the zip format's encryption bit, set here because the
  // password is not empty.
  EXPECT_EQ(entries[0].flags & 1, 1) << "encrypted with the password";
  // "report text" is 11 bytes; the entry records the original size, not the compressed one.
  EXPECT_EQ(entries[1].uncompressedSize, 11u);
}

// Takes a whole path instead of a name, so the u8string and wide names below reach the file system
// without going through the string_view of ScratchFolder::Write; the temporary stream is closed
// before the path is returned.
std::filesystem::path WriteFile(const std::filesystem::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
  return file;
}

// Names beyond the code page are stored in UTF-8 and marked so (bit 11); plain ASCII
// names stay unmarked, as every reader expects.
TEST(ZipReportFiles, NonAsciiNamesAreStoredInUtf8AndMarked) {
  ScratchFolder scratch;
  const std::u8string names[] = {u8"Отчёт об ошибке.txt", u8"Tessalo.flog", u8"スクリーン.png",
                                 u8"Größe €.txt"};
  std::vector<std::filesystem::path> files;
  for (const std::u8string& name : names) {
    files.push_back(WriteFile(scratch.Path() / std::filesystem::path(name), "content"));
  }
  std::filesystem::path archive = scratch.Path() / "BugReport.zip";
  // An empty password keeps the entries unencrypted, so only the name handling is under test.
  ASSERT_TRUE(ZipReportFiles(archive, "", files));

  std::vector<ZipTestEntry> entries = ReadZipEntries(ReadFileBytes(archive));
  ASSERT_EQ(entries.size(), std::size(names));
  for (size_t i = 0; i < entries.size(); ++i) {
    // Copies the char8_t bytes into a std::string so they compare byte for byte with the raw name
    // read from the archive.
    std::string expected(names[i].begin(), names[i].end());
    SCOPED_TRACE(expected);
    EXPECT_EQ(entries[i].name, expected);
    bool ascii = std::all_of(expected.begin(), expected.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Bit 11 (0x0800) must be set exactly when some byte is 0x80 or above; of the four names only
    // "Tessalo.flog" stays unmarked.
    EXPECT_EQ((entries[i].flags & 0x0800) != 0, !ascii);
  }
}

#ifdef _WIN32
// A wide name with a lone surrogate has no UTF-8 form: that file is left out, and the
// files before and after it are still packed.
TEST(ZipReportFiles, AnUnconvertibleNameLeavesTheOtherFilesInTheArchive) {
  ScratchFolder scratch;
  std::filesystem::path broken = scratch.Path() / std::wstring(L"bad\xD800name.txt");
  WriteFile(broken, "x");  // Wine may refuse such a name; the list holds it anyway
  std::vector<std::filesystem::path> files = {
      WriteFile(scratch.Path() / "first.txt", "1"), broken,
      WriteFile(scratch.Path() / std::filesystem::path(u8"Отчёт.txt"), "3")};
  std::filesystem::path archive = scratch.Path() / "BugReport.zip";
  ASSERT_TRUE(ZipReportFiles(archive, "", files));

  std::vector<ZipTestEntry> entries = ReadZipEntries(ReadFileBytes(archive));
  // Three files go in and two entries come out: only the name without a UTF-8 form is gone, and
  // the call still succeeds.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "first.txt");
  EXPECT_EQ(entries[1].name, "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt");
}
#endif

class KeepArchiveCopiesTest : public ::testing::Test {
 protected:
  // Lists every entry left in the folder, folders included, so the folder named 0000.zip must show
  // up too.
  std::set<std::string> NamesLeft() const {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(scratch_.Path())) {
      names.insert(item.path().filename().string());
    }
    return names;
  }

  ScratchFolder scratch_;
};

TEST_F(KeepArchiveCopiesTest, DeletesTheArchivesThatSortFirst) {
  struct Case {
    const char* label;
    std::vector<std::string> archives;  // in creation order
    // Names expected to be gone after the call; every other archive must remain.
    std::set<std::string> deleted;
  } cases[] = {
      {"twelve date-stamped archives",
       {"Tessalo_2024-03-07.zip", "Tessalo_2024-01-15.zip", "Tessalo_2024-02-01.zip",
        "Tessalo_2024-03-01.zip", "Tessalo_2023-12-31.zip", "Tessalo_2024-01-02.zip",
        "Tessalo_2024-02-29.zip", "Tessalo_2024-03-02.zip", "Tessalo_2024-03-03.zip",
        "Tessalo_2024-03-04.zip", "Tessalo_2024-03-05.zip", "Tessalo_2024-03-06.zip"},
       {"Tessalo_2023-12-31.zip", "Tessalo_2024-01-02.zip"}},
      {"ten archives are all kept",
       {"r01.zip", "r02.zip", "r03.zip", "r04.zip", "r05.zip", "r06.zip", "r07.zip", "r08.zip",
        "r09.zip", "r10.zip"},
       {}},
      {"the extension and the order ignore case",
       {"Beta.zip", "alpha.ZIP", "c1.zip", "c2.zip", "c3.zip", "c4.zip", "c5.zip", "c6.zip",
        "c7.zip", "c8.zip", "c9.zip"},
       {"alpha.ZIP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share the fixture's folder, so it is emptied and recreated before each one.
    std::filesystem::remove_all(scratch_.Path());
    std::filesystem::create_directories(scratch_.Path());
    // Neither counted nor touched: a folder named like an archive, other files.
    std::filesystem::create_directory(scratch_.Path() / "0000.zip");
    scratch_.Write("0000.txt", "x");
    scratch_.Write("0001.zip.bak", "x");
    for (const std::string& name : c.archives) {
      scratch_.Write(name, "PK");
    }
    // Expected survivors: all archives minus the deleted ones, plus the three decoys written
    // above.
    std::set<std::string> expected(c.archives.begin(), c.archives.end());
    for (const std::string& name : c.deleted) {
      expected.erase(name);
    }
    expected.insert({"0000.zip", "0000.txt", "0001.zip.bak"});

    // In the first case twelve archives leave room for ten, so the two lowest names, 2023-12-31
    // and 2024-01-02, go whatever their creation order. In the third case a case-sensitive sort
    // would put "Beta.zip" before "alpha.ZIP", so only a case-blind order deletes alpha.ZIP.
    KeepArchiveCopies(scratch_.Path());

    EXPECT_EQ(NamesLeft(), expected);
  }
}

TEST_F(KeepArchiveCopiesTest, DeletesReadOnlyArchivesToo) {
  std::vector<std::filesystem::path> archives;
  // Twelve archives, copy10 to copy21; two-digit numbers keep name order equal to numeric order,
  // so copy10 and copy11 are the two to delete.
  for (int i = 10; i < 22; ++i) {
    archives.push_back(scratch_.Write("copy" + std::to_string(i) + ".zip", "PK"));
  }
  using std::filesystem::perms;
  // Removing every write permission makes the first victim read-only; it must still be deleted.
  std::filesystem::permissions(archives[0],
                               perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
  KeepArchiveCopies(scratch_.Path());
  EXPECT_FALSE(std::filesystem::exists(archives[0]));
  EXPECT_FALSE(std::filesystem::exists(archives[1]));
  EXPECT_TRUE(std::filesystem::exists(archives[2]));
}

TEST_F(KeepArchiveCopiesTest, MissingFolderIsNoError) {
  // Passes only if the call neither throws nor crashes on a folder that does not exist.
  KeepArchiveCopies(scratch_.Path() / "not there");
}

}  // namespace
}  // namespace tessalo

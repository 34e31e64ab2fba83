/*
 * Keeps one record per path, folded by uppercasing a to z. A repeated name overwrites the earlier
 * record in its original place in the list.
 */
#include "tools/generation/written_files.h"

#include <utility>

namespace tessalo {

namespace {

std::string CaseFolded(const std::string& path) {
  std::string folded = path;
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return folded;
}

}  // namespace

void TWrittenFiles::Add(TWrittenFile file) {
  auto [entry, added] = indexByName_.try_emplace(CaseFolded(file.path), files_.size());
  if (added) {
    files_.push_back(std::move(file));
  } else {
    files_[entry->second] = std::move(file);
  }
}

}  // namespace tessalo

#pragma once
// The files one run has written, to read back once the run is through.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/generation/written_file.h"

namespace tessalo {

class TWrittenFiles {
 public:
  // A name written again (two random names can meet, as can Windows names that
  // differ only in case) replaced the earlier file: only the last one counts.
  void Add(TWrittenFile file);
  const std::vector<TWrittenFile>& Files() const { return files_; }
  size_t Count() const { return files_.size(); }

 private:
  std::vector<TWrittenFile> files_;
  std::unordered_map<std::string, size_t> indexByName_;
};

}  // namespace tessalo

#pragma once
// The folder a tool fills with scratch files and removes again. A folder of
// that name that is already there belongs to the user: the tool then works in
// a fresh folder of its own inside it, so nothing the run did not create is
// replaced or removed.

#include <string>

namespace tessalo {

class TScratchFolder {
 public:
  // folder ends with "\".
  explicit TScratchFolder(std::string folder);
  // Removes what is left, also when an error passes through.
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // Makes sure the folder exists; false when it cannot be created (the user
  // has been told by PrepareFolder).
  bool Prepare();
  // The folder the files go into, with a trailing "\".
  const std::string& Path() const { return path_; }
  // Deletes the folder with everything in it.
  void Remove();

 private:
  std::string folder_;
  std::string path_;
  bool chosen_ = false;
  bool present_ = false;
};

}  // namespace tessalo

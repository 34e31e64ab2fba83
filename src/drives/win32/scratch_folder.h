#pragma once
// The folder a tool fills with scratch files and removes again. Every folder
// the program creates carries a marker file, so that what an interrupted run
// left behind (a kill, a power cut) is recognised and removed by the next run.
// A folder of that name without the marker belongs to the user: the tool then
// works in a fresh folder of its own inside it, so nothing the program did not
// create is replaced or removed.

#include <string>

namespace tessalo {

// The empty file inside every scratch folder the program creates.
inline constexpr char kScratchMarkerName[] = "Tessalo scratch folder.tag";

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
  // The same without telling the user: 0 when the folder exists afterwards,
  // otherwise the platform's error code.
  unsigned long Create();
  // The folder the files go into, with a trailing "\".
  const std::string& Path() const { return path_; }
  // Deletes the folder with everything in it.
  void Remove();

 private:
  void Choose();
  void Created();

  std::string folder_;
  std::string path_;
  bool chosen_ = false;
  bool present_ = false;
};

// True when the folder carries the program's marker.
bool IsScratchFolder(const std::string& folder);

}  // namespace tessalo

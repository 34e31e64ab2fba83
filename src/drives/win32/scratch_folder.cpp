#include "drives/win32/scratch_folder.h"

#include <windows.h>

#include "drives/win32/drive_services.h"

namespace tessalo {

namespace {

bool NameTaken(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name inside the user's folder that nothing has yet.
std::string FreshFolderInside(const std::string& folder) {
  std::string candidate = folder + "tessalo-scratch";
  for (int n = 2; NameTaken(candidate); ++n) {
    candidate = folder + "tessalo-scratch-" + std::to_string(n);
  }
  return candidate + "\\";
}

}  // namespace

TScratchFolder::TScratchFolder(std::string folder) : folder_(std::move(folder)), path_(folder_) {}

TScratchFolder::~TScratchFolder() {
  Remove();
}

bool TScratchFolder::Prepare() {
  if (!chosen_) {
    if (FolderExists(folder_)) {
      path_ = FreshFolderInside(folder_);
    }
    chosen_ = true;
  }
  if (PrepareFolder(path_) == -1) {
    return false;
  }
  present_ = true;
  return true;
}

void TScratchFolder::Remove() {
  if (present_) {
    DeleteFolderTree(path_);
    present_ = false;
  }
}

}  // namespace tessalo

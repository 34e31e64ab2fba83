#include "drives/win32/scratch_folder.h"

#include <windows.h>

#include <vector>

#include "base/text_routines.h"
#include "drives/win32/drive_services.h"
#include "framework/handles.h"

namespace tessalo {

namespace {

constexpr char kNestedName[] = "tessalo-scratch";

bool NameTaken(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name inside the user's folder that nothing has yet.
std::string FreshFolderInside(const std::string& folder) {
  std::string candidate = folder + kNestedName;
  for (int n = 2; NameTaken(candidate); ++n) {
    candidate = folder + kNestedName + "-" + std::to_string(n);
  }
  return candidate + "\\";
}

// The folders earlier runs made inside the user's folder of the same name.
void RemoveLeftoversInside(const std::string& folder) {
  std::vector<std::string> leftovers;
  WIN32_FIND_DATAA found;
  UniqueFind search(FindFirstFileA((folder + kNestedName + "*").c_str(), &found));
  for (bool more = search.IsValid(); more; more = FindNextFileA(search.Get(), &found)) {
    std::string inner = folder + found.cFileName + "\\";
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && IsScratchFolder(inner)) {
      leftovers.push_back(inner);
    }
  }
  search.Reset();
  for (const std::string& leftover : leftovers) {
    DeleteFolderTree(leftover);
  }
}

}  // namespace

bool IsScratchFolder(const std::string& folder) {
  DWORD attributes = GetFileAttributesA((Trail(folder) + kScratchMarkerName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TScratchFolder::TScratchFolder(std::string folder) : folder_(std::move(folder)), path_(folder_) {}

TScratchFolder::~TScratchFolder() {
  Remove();
}

void TScratchFolder::Choose() {
  if (chosen_) {
    return;
  }
  chosen_ = true;
  if (!FolderExists(folder_)) {
    return;
  }
  if (IsScratchFolder(folder_)) {
    // Left by an interrupted run: ours to take back.
    if (DeleteFolderTree(folder_)) {
      return;
    }
  } else {
    RemoveLeftoversInside(folder_);
  }
  path_ = FreshFolderInside(folder_);
}

void TScratchFolder::Created() {
  present_ = true;
  // A drive without room for this empty file has none for the scratch files
  // either, and says so when the tool writes them.
  UniqueFile marker(CreateFileA((path_ + kScratchMarkerName).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
}

bool TScratchFolder::Prepare() {
  Choose();
  switch (PrepareFolder(path_)) {
    case -1:
      return false;
    case 1:
      Created();
      return true;
    default:
      present_ = true;
      return true;
  }
}

unsigned long TScratchFolder::Create() {
  Choose();
  if (FolderExists(path_)) {
    present_ = true;
    return ERROR_SUCCESS;
  }
  SetLastError(ERROR_SUCCESS);
  if (!ForceFolder(path_)) {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_CANNOT_MAKE;
  }
  Created();
  return ERROR_SUCCESS;
}

void TScratchFolder::Remove() {
  if (present_) {
    DeleteFolderTree(path_);
    present_ = false;
  }
}

}  // namespace tessalo

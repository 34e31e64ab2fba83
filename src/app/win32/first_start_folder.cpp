/*
 * Picks a writable default output folder. It uses the program folder when a probe file can be
 * created there. Otherwise it takes the Documents folder from the shell, and if that is unknown,
 * the program folder anyway.
 */
#include "app/win32/first_start_folder.h"

#include <windows.h>

#include <shlobj.h>

#include "base/text_routines.h"
#include "framework/handles.h"

namespace tessalo {

std::string FirstStartOutputFolder(const std::string& programFolder) {
  if (FolderWritable(programFolder)) {
    return programFolder;
  }
  std::string documents = DocumentsFolder();
  return documents.empty() ? programFolder : documents;
}

bool FolderWritable(const std::string& folder) {
  std::string probe = Trail(folder) + "~tessalo-" + std::to_string(GetCurrentProcessId()) + ".tmp";
  // CREATE_NEW fails rather than open an existing file, and delete-on-close removes the probe when
  // the handle closes.
  UniqueFile file(CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.IsValid();
}

std::string DocumentsFolder() {
  char path[MAX_PATH];
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  return Trail(path);
}

}  // namespace tessalo

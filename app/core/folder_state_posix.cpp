#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "app/core/folder_state.h"

namespace app {
namespace {

FolderCheck Failed(int error) {
  switch (error) {
    case ENOENT:
      return {FolderState::kMissing};
    case ENOTDIR:
      // A part of the path before the last one is a file.
      return {FolderState::kNotAFolder};
    case EACCES:
    case EPERM:
      return {FolderState::kAccessDenied};
    default:
      return {FolderState::kUnreadable, static_cast<unsigned long>(error)};
  }
}

}  // namespace

FolderCheck CheckFolder(const std::string& folder) {
  if (folder.empty()) {
    return {FolderState::kMissing};
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return Failed(errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    return {FolderState::kNotAFolder};
  }
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return Failed(errno);
  }
  ::closedir(listing);
  return {};
}

}  // namespace app

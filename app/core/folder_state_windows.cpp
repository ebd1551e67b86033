#include <windows.h>

#include "app/core/folder_state.h"
#include "base/wide_path_windows.h"

namespace app {
namespace {

// A missing path whose nearest existing part is a file lies below that file: not a folder.
FolderState MissingOrBelowAFile(std::wstring path) {
  for (;;) {
    const std::size_t cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut == 0) {
      return FolderState::kMissing;
    }
    path.resize(cut);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderState::kMissing
                                                          : FolderState::kNotAFolder;
    }
  }
}

}  // namespace

FolderCheck CheckFolder(const std::string& folder) {
  const std::wstring wide = base::WidePath(folder);
  if (wide.empty()) {
    return {FolderState::kMissing};
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return {MissingOrBelowAFile(wide)};
    }
    if (error == ERROR_DIRECTORY) {
      return {FolderState::kNotAFolder};
    }
    return {error == ERROR_ACCESS_DENIED ? FolderState::kAccessDenied : FolderState::kUnreadable,
            error};
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {FolderState::kNotAFolder};
  }
  const std::wstring pattern = wide + (wide.back() == L'\\' || wide.back() == L'/' ? L"*" : L"\\*");
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      return {};
    }
    return {error == ERROR_ACCESS_DENIED ? FolderState::kAccessDenied : FolderState::kUnreadable,
            error};
  }
  FindClose(search);
  return {};
}

}  // namespace app

#include <windows.h>

#include "app/core/folder_listing.h"
#include "base/wide_path_windows.h"

namespace app {

const char kPathDelimiter = '\\';

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) {
    return names;
  }
  // Every entry, and the extension checked by the caller on the long name: the system's own
  // "*.xml" would also match a short alias ("F~1.XML" of "f.xmlx") on volumes that keep them.
  const std::wstring pattern = base::WideFilePath(WithTrailingDelimiter(folder) + "*");
  if (pattern.empty()) {
    return names;
  }
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") {
      names.push_back(base::Utf8FromWide(name));
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

}  // namespace app

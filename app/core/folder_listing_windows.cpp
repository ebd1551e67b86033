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

EntryKind KindOf(const std::string& path) {
  const std::wstring wide = base::WideFilePath(path);
  const DWORD attributes =
      wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return EntryKind::kMissing;
  }
  // A link to a folder or a junction carries the folder attribute too; a loop among them is the
  // walk's to break, by identity.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EntryKind::kFolder;
  }
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::kOther : EntryKind::kRegularFile;
}

}  // namespace app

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
  const std::wstring pattern = base::WidePath(WithTrailingDelimiter(folder) + "*");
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
  const std::wstring wide = base::WidePath(path);
  if (wide.empty()) {
    return EntryKind::kMissing;
  }
  // Opened as IdentityOf opens it, so that a link or junction tells what it leads to.
  const HANDLE file =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return EntryKind::kMissing;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  if (!known) {
    return EntryKind::kOther;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EntryKind::kFolder;
  }
  return type == FILE_TYPE_DISK ? EntryKind::kRegularFile : EntryKind::kOther;
}

}  // namespace app

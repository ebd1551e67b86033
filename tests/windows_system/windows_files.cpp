#include "windows_files.h"

#include <windows.h>

#include <stdexcept>

#include "base/wide_path_windows.h"

namespace testsupport {

std::wstring Wide(const std::string& path) {
  return base::WidePath(path);
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') {
      c = '/';
    }
  }
  return path;
}

void SetReadOnly(const std::string& path, bool readOnly) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !SetFileAttributesW(wide.c_str(), readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                                 : (attributes & ~FILE_ATTRIBUTE_READONLY))) {
    throw std::runtime_error("cannot change the attributes of " + path);
  }
}

std::string ShortNameOf(const std::string& path) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(Wide(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return {};
  }
  FindClose(search);
  return base::Utf8FromWide(entry.cAlternateFileName);
}

LockedFile::LockedFile(const std::string& path)
    : handle_(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot lock " + path);
  }
}

LockedFile::~LockedFile() {
  CloseHandle(handle_);
}

}  // namespace testsupport

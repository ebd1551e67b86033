#include <string>

#include "base/path_names.h"
#include "base/wide_path_windows.h"

namespace base {
namespace {

bool IsDelimiter(char c) {
  return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'z';
}

}  // namespace

bool IsAbsolute(const std::string& path) {
  // A drive's root ("C:\"), or a share or device ("\\server\share", "\\?\C:\"), which
  // std::filesystem takes for a folder of the current drive.
  const bool driveRoot =
      path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsDelimiter(path[2]);
  const bool share = path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1]);
  return driveRoot || share;
}

std::string AbsoluteOf(const std::string& path) {
  if (IsAbsolute(path)) {
    return path;
  }
  const std::wstring wide = WidePath(path);
  return wide.empty() ? path : Utf8FromWide(FullWidePath(wide));
}

}  // namespace base

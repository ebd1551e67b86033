#include <filesystem>
#include <system_error>

#include "base/path_names.h"

namespace base {

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

std::string AbsoluteOf(const std::string& path) {
  if (path.empty() || IsAbsolute(path)) {
    return path;
  }
  // A POSIX name is bytes: the path keeps them as they are, UTF-8 or not.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace base

#include "base/path_names.h"

#include <exception>
#include <filesystem>

namespace base {
namespace {

// std::filesystem reads a narrow string in the C library's code page on Windows, and writes one
// back in another; as UTF-8 texts, both directions agree everywhere. Bytes that are no UTF-8,
// which only a POSIX name can hold, are taken as they are.
std::filesystem::path FromUtf8(const std::string& path) {
  try {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
  } catch (const std::exception&) {
    return std::filesystem::path(path);
  }
}

std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  return ToUtf8(FromUtf8(path).filename());
}

std::string StemOf(const std::string& path) {
  return ToUtf8(FromUtf8(path).stem());
}

std::string FolderOf(const std::string& path) {
  return ToUtf8(FromUtf8(path).parent_path());
}

}  // namespace base

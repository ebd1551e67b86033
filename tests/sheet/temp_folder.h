#pragma once

#include <string>

namespace sheet_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // The path of name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole content of a file; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Writes bytes to path, replacing what is there.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace sheet_test

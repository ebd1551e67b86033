#pragma once

#include <string>

namespace testsupport {

// The UTF-16 form of a UTF-8 path, for the system's calls in the tests.
std::wstring Wide(const std::string& path);

// The path with every "\\" written as "/", a spelling Windows takes too.
std::string ForwardSlashes(std::string path);

// Sets or clears the file's read-only attribute; throws std::runtime_error when it cannot.
void SetReadOnly(const std::string& path, bool readOnly);

// The 8.3 short name the system gives path's last part; empty when the volume keeps none.
std::string ShortNameOf(const std::string& path);

// An open handle on a file that shares nothing with others (as a spreadsheet application holds a
// report it shows), closed when the object goes; throws std::runtime_error when it cannot open.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

 private:
  void* handle_;
};

}  // namespace testsupport

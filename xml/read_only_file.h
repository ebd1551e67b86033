#pragma once

#include <cstdint>
#include <string>

#include "xml/byte_buffer.h"

namespace xml {

// A regular file opened for reading only. Opening never blocks (a named pipe or a device is
// refused, not waited on) and nothing is ever written through it.
class ReadOnlyFile {
 public:
  // Opens path. Raises base::Error with the load error message of a Portuguese reason and no
  // source line (see LoadErrorMessage) when the path is missing, unreadable, a folder or anything
  // but a regular file.
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Reads the whole file from its first byte into buffer (an empty file gives size 0); may be
  // called again to read it afresh. Raises base::Error as the constructor does on a read error.
  void ReadAll(ByteBuffer& buffer) const;

 private:
  // The system's handle of the open file: a descriptor on POSIX, a HANDLE on Windows.
  std::intptr_t handle_;
  // The size when the file was opened.
  std::int64_t size_ = 0;
};

}  // namespace xml

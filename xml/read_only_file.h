#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "xml/byte_buffer.h"
#include "xml/byte_source.h"

namespace xml {

// A regular file opened for reading only. Opening never blocks (a named pipe or a device is
// refused, not waited on) and nothing is ever written through it.
class ReadOnlyFile : public ByteSource {
 public:
  // Opens path. Raises base::Error with the load error message of a Portuguese reason and no
  // source line (see LoadErrorMessage) when the path is missing, unreadable, a folder or anything
  // but a regular file.
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile() override;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Reads the whole file from its first byte into buffer (an empty file gives size 0); may be
  // called again to read it afresh. Raises base::Error as the constructor does on a read error.
  void ReadAll(ByteBuffer& buffer) const override;

 private:
  // Why a file cannot be read, as each platform's file tells it; read_only_file.cpp words it.
  enum class Problem {
    Missing,
    NoPermission,
    InUse,
    LinkLoop,
    Folder,
    NotRegularFile,
    TooLarge,
    OpenFailed,  // with the system's code
    ReadFailed,  // with the system's code
  };
  // Raises base::Error with the load error message of problem's reason; code is the system's
  // failure code (errno on POSIX, GetLastError's on Windows) that the reason quotes.
  [[noreturn]] static void Fail(Problem problem, unsigned long code = 0);

  // The system calls, one file per platform (read_only_file_<platform>.cpp): the constructor, the
  // destructor, and this.

  // Reads up to size bytes at offset into data; the count read, 0 at the end of the file. Raises
  // as Fail does.
  std::size_t ReadAt(char* data, std::size_t size, std::int64_t offset) const;

  // The open file as its platform's file holds it (a descriptor, a HANDLE); a number rather than
  // a pointer to the platform's own type, so that opening file after file allocates nothing.
  std::intptr_t handle_ = -1;
  // The size when the file was opened.
  std::int64_t size_ = 0;
};

// The file at path as a byte source: each read opens it as ReadOnlyFile does, and raises as it
// does.
class FileAtPath : public ByteSource {
 public:
  explicit FileAtPath(std::string path) : path_(std::move(path)) {}
  void ReadAll(ByteBuffer& buffer) const override;

 private:
  std::string path_;
};

}  // namespace xml

#include <windows.h>

#include "base/wide_path_windows.h"
#include "xml/read_only_file.h"

namespace xml {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // What a failure to open the file means to the user; any other is quoted by its code.
  const auto openProblem = [](DWORD error) {
    Problem problem = Problem::OpenFailed;
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_INVALID_DRIVE:
        problem = Problem::Missing;
        break;
      case ERROR_ACCESS_DENIED:
        problem = Problem::NoPermission;
        break;
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        problem = Problem::InUse;
        break;
      case ERROR_CANT_RESOLVE_FILENAME:
        problem = Problem::LinkLoop;
        break;
      default:
        break;
    }
    return problem;
  };
  const std::wstring wide = base::WideFilePath(path);
  if (wide.empty()) {
    Fail(openProblem(ERROR_INVALID_NAME));
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Fail(Problem::Folder);
  }
  // Others may go on reading, writing or renaming the file meanwhile, as they may on POSIX.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    Fail(openProblem(error), error);
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail(Problem::NotRegularFile);
  }
  if (!GetFileSizeEx(file, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    Fail(openProblem(error), error);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = size.QuadPart;
}

ReadOnlyFile::~ReadOnlyFile() {
  CloseHandle(AsHandle(handle_));
}

std::size_t ReadOnlyFile::ReadAt(char* data, std::size_t size, std::int64_t offset) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle_), data, static_cast<DWORD>(size), &got, &at)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) {
      return 0;
    }
    Fail(Problem::ReadFailed, error);
  }
  return got;
}

}  // namespace xml

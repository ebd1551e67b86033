#include "xml/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace xml {

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
  // What a failure to open the file means to the user; any other is quoted by its code.
  const auto openProblem = [](int error) {
    Problem problem = Problem::OpenFailed;
    switch (error) {
      case ENOENT:
      case ENOTDIR:
        problem = Problem::Missing;
        break;
      case EACCES:
      case EPERM:
        problem = Problem::NoPermission;
        break;
      case ELOOP:
        problem = Problem::LinkLoop;
        break;
      default:
        break;
    }
    return problem;
  };
  const int descriptor = static_cast<int>(handle_);
  if (descriptor < 0) {
    const int error = errno;
    Fail(openProblem(error), static_cast<unsigned long>(error));
  }
  struct stat status {};
  const int statResult = ::fstat(descriptor, &status);
  const int statError = errno;
  if (statResult != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    if (statResult != 0) {
      Fail(openProblem(statError), static_cast<unsigned long>(statError));
    }
    Fail(S_ISDIR(status.st_mode) ? Problem::Folder : Problem::NotRegularFile);
  }
  size_ = status.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
  ::close(static_cast<int>(handle_));
}

std::size_t ReadOnlyFile::ReadAt(char* data, std::size_t size, std::int64_t offset) const {
  for (;;) {
    const ssize_t got = ::pread(static_cast<int>(handle_), data, size, static_cast<off_t>(offset));
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      Fail(Problem::ReadFailed, static_cast<unsigned long>(errno));
    }
  }
}

}  // namespace xml

#include "sheet/save_target.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace sheet {
namespace {

// The system gives up on a path after this many links; a dangling chain is followed as far.
constexpr int kMaxLinkHops = 40;

LocatedTarget Failed(int errorNumber) {
  return {{}, TargetRefusal{TargetProblem::SystemFailure, static_cast<unsigned long>(errorNumber)}};
}

// What a save must not replace, judged by what stands at file (links followed).
std::optional<TargetRefusal> KindRefusal(const std::string& file, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    return TargetRefusal{TargetProblem::Folder};
  }
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    return TargetRefusal{TargetProblem::Device};
  }
  if (S_ISFIFO(info.st_mode)) {
    return TargetRefusal{TargetProblem::Fifo};
  }
  if (S_ISSOCK(info.st_mode)) {
    return TargetRefusal{TargetProblem::Socket};
  }
  if (!S_ISREG(info.st_mode)) {
    return TargetRefusal{TargetProblem::NotRegularFile};
  }
  if (IsProtectedFile(file)) {
    return TargetRefusal{TargetProblem::Protected};
  }
  // Root may write any file, so the permission bits are read too: a file nobody may write was
  // made read-only on purpose, and a spreadsheet application refuses to save over it.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)) {
    return TargetRefusal{TargetProblem::ReadOnly};
  }
  return std::nullopt;
}

// The text of the link at path; nullopt with errno set when it cannot be read.
std::optional<std::string> LinkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
  if (length < 0) {
    return std::nullopt;
  }
  if (static_cast<std::size_t>(length) == text.size()) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A link whose end does not exist leads to the name it finally points at, read relative to the
// folder of the link that names it.
LocatedTarget FollowDanglingLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      return {current.string(), std::nullopt};
    }
    if (!S_ISLNK(info.st_mode)) {
      // Something appeared at the end of the chain meanwhile: judge it as it stands.
      return {current.string(), KindRefusal(current.string(), info)};
    }
    const std::optional<std::string> text = LinkText(current.string());
    if (!text) {
      return Failed(errno);
    }
    const std::filesystem::path next(*text);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return Failed(ELOOP);
}

}  // namespace

LocatedTarget LocateSaveTarget(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (const std::optional<TargetRefusal> refusal = KindRefusal(path, info)) {
      return {{}, refusal};
    }
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) {
      return {path, std::nullopt};
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
      return Failed(errno);
    }
    return {resolved.get(), std::nullopt};
  }
  const int error = errno;
  if (error == ENOTDIR) {
    // Creating the file names this reason better, as a part of the path.
    return {path, std::nullopt};
  }
  if (error != ENOENT) {
    return Failed(error);
  }
  return FollowDanglingLinks(path);
}

std::optional<TargetRefusal> FolderRefusal(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return TargetRefusal{TargetProblem::SystemFailure, static_cast<unsigned long>(errno)};
  }
  if (!S_ISDIR(info.st_mode)) {
    return TargetRefusal{TargetProblem::SystemFailure, ENOTDIR};
  }
  // Asking for write access heeds what binds root too: an immutable folder (EPERM) and a
  // read-only file system (EROFS).
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return TargetRefusal{TargetProblem::SystemFailure, static_cast<unsigned long>(errno)};
  }
  return std::nullopt;
}

bool IsProtectedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  int flags = 0;
  const bool asked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  return asked && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

}  // namespace sheet

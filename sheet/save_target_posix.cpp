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

#include "sheet/save_errors.h"

namespace sheet {
namespace {

// The system gives up on a path after this many links; a dangling chain is followed as far.
constexpr int kMaxLinkHops = 40;

struct Located {
  std::string file;
  std::optional<std::string> refusal;
};

Located Refused(std::string reason) {
  return {{}, std::move(reason)};
}

// What a save must not replace, judged by what stands at file (links followed).
std::optional<std::string> KindRefusal(const std::string& file, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    return SystemReason(EISDIR);
  }
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    return "o caminho indica um dispositivo, não um arquivo comum";
  }
  if (S_ISFIFO(info.st_mode)) {
    return "o caminho indica um pipe nomeado (FIFO), não um arquivo comum";
  }
  if (S_ISSOCK(info.st_mode)) {
    return "o caminho indica um socket, não um arquivo comum";
  }
  if (!S_ISREG(info.st_mode)) {
    return "o caminho não indica um arquivo comum";
  }
  if (IsProtectedFile(file)) {
    return ProtectedFileReason();
  }
  // Root may write any file, so the permission bits are read too: a file nobody may write was
  // made read-only on purpose, and a spreadsheet application refuses to save over it.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)) {
    return "o arquivo é somente leitura";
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
Located FollowDanglingLinks(const std::string& path) {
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
      return Refused(SystemReason(errno));
    }
    const std::filesystem::path next(*text);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return Refused(SystemReason(ELOOP));
}

Located Locate(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (std::optional<std::string> refusal = KindRefusal(path, info)) {
      return Refused(std::move(*refusal));
    }
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) {
      return {path, std::nullopt};
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
      return Refused(SystemReason(errno));
    }
    return {resolved.get(), std::nullopt};
  }
  const int error = errno;
  if (error == ENOTDIR) {
    // Creating the file names this reason better, as a part of the path.
    return {path, std::nullopt};
  }
  if (error != ENOENT) {
    return Refused(SystemReason(error));
  }
  return FollowDanglingLinks(path);
}

}  // namespace

std::string FindSaveTarget(const std::string& path) {
  Located located = Locate(path);
  if (located.refusal) {
    throw SaveFailure(path, *located.refusal);
  }
  return std::move(located.file);
}

std::optional<std::string> SaveTargetRefusal(const std::string& path) {
  return Locate(path).refusal;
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

std::string ProtectedFileReason() {
  return "o arquivo está protegido contra alterações (atributo imutável)";
}

}  // namespace sheet

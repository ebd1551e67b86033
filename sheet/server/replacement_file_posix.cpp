#include "sheet/server/replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "sheet/save_errors.h"
#include "sheet/save_target.h"

namespace sheet {
namespace {

// Holds back SIGINT, SIGTERM and SIGHUP on this thread while a named file exists that nothing
// watches yet, or that is about to take the target's place; they arrive when it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// A hidden name in the target's folder keeps the final rename on one file system, hence atomic.
std::string TempName() {
  static std::atomic<unsigned> counter{0};
  std::string name = ".~planilha-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++counter);
  name += ".tmp";
  return name;
}

// The path through which the system reopens an open file; empty where /proc is not mounted.
std::string ReopenPath(int fd) {
  std::string path = "/proc/self/fd/";
  path += std::to_string(fd);
  return ::access(path.c_str(), F_OK) == 0 ? path : std::string();
}

// O_TMPFILE is refused with these where the kernel or the file system does not offer it.
bool UnnamedUnsupported(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    throw SaveFailure(path_, "o caminho está vazio");
  }
  destination_ = FindSaveTarget(path_);
  const std::filesystem::path destination(destination_);
  entry_ = destination.filename().string();
  if (entry_.empty()) {
    throw SaveFailure(path_, SystemReason(EISDIR));
  }
  const std::filesystem::path parent = destination.parent_path();
  folder_ = parent.empty() ? std::string(".") : parent.string();
  folderFd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) {
    Fail(errno);
  }
  try {
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      writePath_ = ReopenPath(fd_);
      if (!writePath_.empty()) {
        return;
      }
      ::close(fd_);
      fd_ = -1;
    } else if (!UnnamedUnsupported(errno)) {
      Fail(errno);
    }
    CreateNamed();
  } catch (...) {
    // No destructor runs for a constructor that throws: whatever it made goes here.
    if (!tempName_.empty()) {
      ::unlinkat(folderFd_, tempName_.c_str(), 0);
    }
    if (fd_ >= 0) {
      ::close(fd_);
    }
    ::close(folderFd_);
    throw;
  }
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !tempName_.empty()) {
    ::unlinkat(folderFd_, tempName_.c_str(), 0);
  }
  pending_.Clear();
  if (fd_ >= 0) {
    ::close(fd_);
  }
  ::close(folderFd_);
}

void ReplacementFile::CreateNamed() {
  for (;;) {
    const std::string name = TempName();
    const SignalsHeld held;
    fd_ = ::openat(folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      tempName_ = name;
      pending_.Watch(folderFd_, tempName_);
      writePath_ = folder_ + "/" + tempName_;
      return;
    }
    if (errno != EEXIST) {
      Fail(errno);
    }
  }
}

std::string ReplacementFile::LinkUnnamed() {
  for (;;) {
    std::string name = TempName();
    if (::linkat(AT_FDCWD, writePath_.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      pending_.Watch(folderFd_, name);
      return name;
    }
    if (errno != EEXIST) {
      Fail(errno);
    }
  }
}

void ReplacementFile::KeepOwnerAndMode() const {
  struct stat info {};
  if (::stat(destination_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return;
  }
  // Only root may give a file away; anyone may keep a group they belong to. A report the process
  // may not give back to its owner still gets saved, now owned by whoever saved it.
  if (::fchown(fd_, info.st_uid, info.st_gid) != 0) {
    (void)::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
  }
  ::fchmod(fd_, info.st_mode & 07777);
}

void ReplacementFile::Commit() {
  if (::fsync(fd_) != 0) {
    Fail(errno);
  }
  KeepOwnerAndMode();
  {
    const SignalsHeld held;
    const bool unnamed = tempName_.empty();
    const std::string name = unnamed ? LinkUnnamed() : tempName_;
    if (::renameat(folderFd_, name.c_str(), folderFd_, entry_.c_str()) != 0) {
      const int error = errno;
      if (unnamed) {
        ::unlinkat(folderFd_, name.c_str(), 0);
        pending_.Clear();
      }
      Fail(error);
    }
    committed_ = true;
    pending_.Clear();
  }
  // The rename itself reaches the disk with the folder; a failure here loses nothing already
  // saved, so it is not reported.
  const int folder = ::openat(folderFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void ReplacementFile::Fail(int errorNumber) const {
  // An immutable file refuses its replacement with the same error as a folder that may not be
  // written; the user has to know which of the two to fix.
  if (errorNumber == EPERM && IsProtectedFile(destination_)) {
    throw SaveFailure(path_, ProtectedFileReason());
  }
  throw SaveFailure(path_, SystemReason(errorNumber));
}

}  // namespace sheet

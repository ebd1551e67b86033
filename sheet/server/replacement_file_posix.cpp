#include "sheet/server/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "sheet/save_errors.h"
#include "sheet/save_target.h"
#include "sheet/server/pending_file_removal.h"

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

// Raises the save's failure for errorNumber. An immutable file refuses its replacement with the
// same error as a folder that may not be written; the user has to know which of the two to fix.
[[noreturn]] void Fail(const std::string& path, const std::string& destination, int errorNumber) {
  if (errorNumber == EPERM && IsProtectedFile(destination)) {
    throw SaveFailure(path, ProtectedFileReason());
  }
  throw SaveFailure(path, SystemReason(errorNumber));
}

// Set by SIGXFSZ while a save watches for it: a write went past the file size limit and was cut.
std::atomic<bool> sizeLimitHit{false};

extern "C" void NoteSizeLimit(int) {
  sizeLimitHit.store(true);
}

// While one lives, a write past the file size limit (ulimit -f) fails with EFBIG and is noted,
// instead of ending the process as SIGXFSZ does by default or going unnoticed when it is ignored
// (the xlsx library does not check every write). A handler of the program's own keeps its place.
class SizeLimitWatch {
 public:
  SizeLimitWatch() {
    sizeLimitHit.store(false);
    if (::sigaction(SIGXFSZ, nullptr, &previous_) != 0 || (previous_.sa_flags & SA_SIGINFO) != 0 ||
        (previous_.sa_handler != SIG_DFL && previous_.sa_handler != SIG_IGN)) {
      return;
    }
    struct sigaction action {};
    action.sa_handler = NoteSizeLimit;
    sigemptyset(&action.sa_mask);
    taken_ = ::sigaction(SIGXFSZ, &action, nullptr) == 0;
  }
  ~SizeLimitWatch() {
    if (taken_) {
      ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
  }
  SizeLimitWatch(const SizeLimitWatch&) = delete;
  SizeLimitWatch& operator=(const SizeLimitWatch&) = delete;

  // True when a write went past the limit since the watch began.
  bool Hit() const { return sizeLimitHit.load(); }

 private:
  struct sigaction previous_ {};
  bool taken_ = false;
};

// True when the process numbered pid is known to have ended (no such process).
bool ProcessEnded(unsigned long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

struct ReplacementFile::System {
  explicit System(const std::string& folder) : pending(folder) {}
  ~System() {
    if (!committed && !tempName.empty()) {
      ::unlinkat(folderFd, tempName.c_str(), 0);
    }
    pending.Clear();
    if (fd >= 0) {
      ::close(fd);
    }
    if (folderFd >= 0) {
      ::close(folderFd);
    }
  }
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  PendingFileRemoval pending;
  SizeLimitWatch sizeLimit;
  int folderFd = -1;     // the folder, held open so that every step acts on the same one
  int fd = -1;           // the new file, while open
  std::string tempName;  // the new file's hidden name; empty while it has none
  bool committed = false;
};

void ReplacementFile::SystemCloser::operator()(System* system) const {
  delete system;
}

std::string ReplacementFile::Target(const std::string& path) {
  return FindSaveTarget(path);
}

unsigned long ReplacementFile::ProcessNumber() {
  return static_cast<unsigned long>(::getpid());
}

void ReplacementFile::Create() {
  system_.reset(new System(folder_));
  System& system = *system_;
  system.folderFd = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (system.folderFd < 0) {
    Fail(path_, destination_, errno);
  }
  RemoveLeftovers();
  system.fd = ::openat(system.folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (system.fd >= 0) {
    writePath_ = ReopenPath(system.fd);
    if (!writePath_.empty()) {
      return;
    }
    ::close(system.fd);
    system.fd = -1;
  } else if (!UnnamedUnsupported(errno)) {
    Fail(path_, destination_, errno);
  }
  for (;;) {
    const std::string name = TempName();
    const SignalsHeld held;
    system.fd =
        ::openat(system.folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (system.fd >= 0) {
      system.tempName = name;
      system.pending.Watch(name);
      writePath_ = folder_ + "/" + name;
      return;
    }
    if (errno != EEXIST) {
      Fail(path_, destination_, errno);
    }
  }
}

void ReplacementFile::RemoveLeftovers() {
  const int folder = system_->folderFd;
  const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listingFd < 0) {
    return;
  }
  DIR* const listing = ::fdopendir(listingFd);
  if (listing == nullptr) {
    ::close(listingFd);
    return;
  }
  const unsigned long own = ProcessNumber();
  while (const dirent* entry = ::readdir(listing)) {
    const std::optional<unsigned long> owner = TempNameOwner(entry->d_name);
    struct stat info {};
    if (owner && *owner != own && ProcessEnded(*owner) &&
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

namespace {

// Gives the new file the replaced file's owner, group and permission bits where it may.
void KeepOwnerAndMode(const std::string& destination, int fd) {
  struct stat info {};
  if (::stat(destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return;
  }
  // Only root may give a file away; anyone may keep a group they belong to. A report the process
  // may not give back to its owner still gets saved, now owned by whoever saved it.
  if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  }
  ::fchmod(fd, info.st_mode & 07777);
}

}  // namespace

void ReplacementFile::Commit() {
  System& system = *system_;
  if (system.sizeLimit.Hit()) {
    Fail(path_, destination_, EFBIG);
  }
  if (::fsync(system.fd) != 0) {
    Fail(path_, destination_, errno);
  }
  KeepOwnerAndMode(destination_, system.fd);
  {
    const SignalsHeld held;
    const bool unnamed = system.tempName.empty();
    std::string name = system.tempName;
    if (unnamed) {
      // The unnamed file gets a name of its own in the folder, from which the rename moves it.
      for (;;) {
        name = TempName();
        if (::linkat(AT_FDCWD, writePath_.c_str(), system.folderFd, name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
          system.pending.Watch(name);
          break;
        }
        if (errno != EEXIST) {
          Fail(path_, destination_, errno);
        }
      }
    }
    if (::renameat(system.folderFd, name.c_str(), system.folderFd, entry_.c_str()) != 0) {
      const int error = errno;
      if (unnamed) {
        ::unlinkat(system.folderFd, name.c_str(), 0);
        system.pending.Clear();
      }
      Fail(path_, destination_, error);
    }
    system.committed = true;
    system.pending.Clear();
  }
  // The rename itself reaches the disk with the folder; a failure here loses nothing already
  // saved, so it is not reported.
  const int folder = ::openat(system.folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace sheet

#include "sheet/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "sheet/save_errors.h"

namespace sheet {
namespace {

// Flushes a file or folder to disk; returns errno on failure, 0 on success.
int SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
  if (target_.empty()) {
    throw SaveFailure(target_, "o caminho está vazio");
  }
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw SaveFailure(target_, SystemReason(EISDIR));
  }
  folder_ = std::filesystem::path(target_).parent_path().string();
  if (folder_.empty()) {
    folder_ = ".";
  }
  // A hidden name in the same folder keeps the final rename on one file system, hence atomic.
  static std::atomic<unsigned> counter{0};
  for (;;) {
    tempPath_ = folder_ + "/.~planilha-" + std::to_string(::getpid()) + "-" +
                std::to_string(++counter) + ".tmp";
    const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno != EEXIST) {
      throw SaveFailure(target_, SystemReason(errno));
    }
  }
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) {
    ::unlink(tempPath_.c_str());
  }
}

void ReplacementFile::Commit() {
  if (const int error = SyncPath(tempPath_, O_RDONLY); error != 0) {
    throw SaveFailure(target_, SystemReason(error));
  }
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    ::chmod(tempPath_.c_str(), info.st_mode & 07777);
  }
  if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    throw SaveFailure(target_, SystemReason(errno));
  }
  committed_ = true;
  // The rename itself reaches the disk with the folder; a failure here loses nothing already
  // saved, so it is not reported.
  SyncPath(folder_, O_RDONLY | O_DIRECTORY);
}

}  // namespace sheet

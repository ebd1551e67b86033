/*
 * Lists a folder's XML files and loads them whole through POSIX calls. The reader fills the
 * caller's buffer, and cache warming lends it one buffer for all paths. A file that fails to read
 * adds nothing to the warmed total.
 */
#include "bench/corpus_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace bench {
namespace {

bool EndsWithXml(const char* name) {
  const std::size_t length = std::strlen(name);
  // The length test keeps the pointer inside the name; ".xml" alone passes too.
  return length >= 4 && strcasecmp(name + length - 4, ".xml") == 0;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::vector<std::string> ListXmlFiles(const std::string& folder) {
  std::vector<std::string> paths;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) {
    return paths;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (EndsWithXml(entry->d_name)) {
      paths.push_back(folder + "/" + entry->d_name);
    }
  }
  return paths;
}

bool ReadWholeFile(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return false;
  }
  buffer.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // Zero means the file ended before the size fstat gave, as when it was cut meanwhile; the
    // buffer then shrinks to what arrived and the result is false.
    if (got <= 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  buffer.resize(done);
  return done == static_cast<std::size_t>(info.st_size);
}

std::int64_t WarmPageCache(const std::vector<std::string>& paths) {
  std::vector<char> buffer;
  std::int64_t bytes = 0;
  for (const std::string& path : paths) {
    if (ReadWholeFile(path, buffer)) {
      bytes += static_cast<std::int64_t>(buffer.size());
    }
  }
  return bytes;
}

}  // namespace bench

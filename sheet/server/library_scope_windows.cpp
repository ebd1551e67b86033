#include <fcntl.h>
#include <io.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "sheet/server/library_scope.h"
#include "sheet/save_errors.h"

namespace sheet {
namespace {

// The C library's locale is process-wide on Windows unless a thread asks for its own: this
// thread gets its own, set to "C" for the save, and goes back to sharing afterwards.
class CLocaleScope {
 public:
  explicit CLocaleScope(const std::string& path)
      : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, "C") == nullptr) {
      _configthreadlocale(previousMode_);
      throw SaveFailure(path, "não foi possível usar o formato numérico padrão");
    }
  }
  ~CLocaleScope() {
    std::setlocale(LC_NUMERIC, previous_.c_str());
    _configthreadlocale(previousMode_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  int previousMode_;
  std::string previous_;
};

// The error stream of the C library cannot be swapped for another on Windows, so its descriptor
// is pointed at the null device meanwhile and given back afterwards. The process does nothing
// else meanwhile, so nothing of its own is lost.
class LibraryMessagesSilenced {
 public:
  LibraryMessagesSilenced() {
    std::fflush(stderr);
    const int descriptor = _fileno(stderr);
    if (descriptor < 0) {
      return;
    }
    const int sink = _open("NUL", _O_WRONLY);
    if (sink < 0) {
      return;
    }
    saved_ = _dup(descriptor);
    if (saved_ >= 0 && _dup2(sink, descriptor) != 0) {
      _close(saved_);
      saved_ = -1;
    }
    _close(sink);
  }
  ~LibraryMessagesSilenced() {
    if (saved_ < 0) {
      return;
    }
    std::fflush(stderr);
    _dup2(saved_, _fileno(stderr));
    _close(saved_);
  }
  LibraryMessagesSilenced(const LibraryMessagesSilenced&) = delete;
  LibraryMessagesSilenced& operator=(const LibraryMessagesSilenced&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

struct LibraryScope::State {
  explicit State(const std::string& path) : cLocale(path) {}
  CLocaleScope cLocale;
  LibraryMessagesSilenced quiet;
};

LibraryScope::LibraryScope(const std::string& path) : state_(std::make_unique<State>(path)) {}

LibraryScope::~LibraryScope() = default;

}  // namespace sheet

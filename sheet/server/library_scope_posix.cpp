#include <locale.h>

#include <cerrno>
#include <cstdio>

#include "sheet/server/library_scope.h"
#include "sheet/save_errors.h"

namespace sheet {
namespace {

// The library prints numbers with the thread's numeric locale, and a desktop application sets
// that from the environment: under a comma-decimal locale the file would hold "1234,56" and be
// unreadable. The "C" locale is made current for this thread only, for the duration of a save.
class CLocaleScope {
 public:
  explicit CLocaleScope(const std::string& path)
      : cLocale_(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (cLocale_ == static_cast<locale_t>(nullptr)) {
      throw SaveFailure(path, SystemReason(errno));
    }
    previous_ = ::uselocale(cLocale_);
  }
  ~CLocaleScope() {
    ::uselocale(previous_);
    ::freelocale(cLocale_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t cLocale_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

// The library reports its failures on stderr as English lines of its own; the save reports them
// to the user in Portuguese instead. The stream, not descriptor 2, is set aside, so that whatever
// writes to the descriptor directly (a sanitizer's report, for one) still reaches the terminal.
// The process does nothing else meanwhile, so nothing of its own is lost.
class LibraryMessagesSilenced {
 public:
  LibraryMessagesSilenced() : sink_(std::fopen("/dev/null", "we")) {
    if (sink_ != nullptr) {
      std::fflush(stderr);
      previous_ = stderr;
      stderr = sink_;
    }
  }
  ~LibraryMessagesSilenced() {
    if (sink_ != nullptr) {
      stderr = previous_;
      std::fclose(sink_);
    }
  }
  LibraryMessagesSilenced(const LibraryMessagesSilenced&) = delete;
  LibraryMessagesSilenced& operator=(const LibraryMessagesSilenced&) = delete;

 private:
  std::FILE* sink_;
  std::FILE* previous_ = nullptr;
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

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "sheet/server/library_scope.h"

namespace sheet {

struct ThreadNumberLocale::SavedLocale {
  locale_t cLocale;
  locale_t previous;
};

ThreadNumberLocale::SavedLocale* ThreadNumberLocale::UseCLocale(int& errorNumber) {
  auto saved = std::make_unique<SavedLocale>();
  saved->cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (saved->cLocale == static_cast<locale_t>(nullptr)) {
    errorNumber = errno;
    return nullptr;
  }
  saved->previous = ::uselocale(saved->cLocale);
  return saved.release();
}

void ThreadNumberLocale::LocaleRestorer::operator()(SavedLocale* saved) const {
  ::uselocale(saved->previous);
  ::freelocale(saved->cLocale);
  delete saved;
}

int LibraryScope::SilenceErrorDescriptor() {
  const int descriptor = ::fileno(stderr);
  // Copied first, so that a closed descriptor is left alone rather than refilled by the sink.
  int saved = descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (saved < 0) {
    return -1;
  }
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0 || ::dup2(sink, descriptor) < 0) {
    ::close(saved);
    saved = -1;
  }
  if (sink >= 0) {
    ::close(sink);
  }
  return saved;
}

void LibraryScope::RestoreErrorDescriptor(int saved) {
  ::dup2(saved, ::fileno(stderr));
  ::close(saved);
}

}  // namespace sheet

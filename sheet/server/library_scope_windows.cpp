#include <fcntl.h>
#include <io.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "sheet/server/library_scope.h"

namespace sheet {

// The C library's locale is process-wide on Windows unless a thread asks for its own: this
// thread gets its own, set to "C" for the save, and goes back to sharing afterwards.
struct ThreadNumberLocale::SavedLocale {
  int previousMode;
  std::string previous;
};

ThreadNumberLocale::SavedLocale* ThreadNumberLocale::UseCLocale(int& errorNumber) {
  auto saved = std::make_unique<SavedLocale>();
  saved->previousMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  saved->previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_NUMERIC, "C") == nullptr) {
    _configthreadlocale(saved->previousMode);
    errorNumber = 0;  // the C library's setlocale leaves no reason
    return nullptr;
  }
  return saved.release();
}

void ThreadNumberLocale::LocaleRestorer::operator()(SavedLocale* saved) const {
  std::setlocale(LC_NUMERIC, saved->previous.c_str());
  _configthreadlocale(saved->previousMode);
  delete saved;
}

int LibraryScope::SilenceErrorDescriptor() {
  // A program without a console has no descriptor behind the stream (a negative number).
  const int descriptor = _fileno(stderr);
  // Copied first, so that a closed descriptor is left alone rather than refilled by the sink.
  int saved = descriptor < 0 ? -1 : _dup(descriptor);
  if (saved < 0) {
    return -1;
  }
  const int sink = _open("NUL", _O_WRONLY);
  if (sink < 0 || _dup2(sink, descriptor) != 0) {
    _close(saved);
    saved = -1;
  }
  if (sink >= 0) {
    _close(sink);
  }
  return saved;
}

void LibraryScope::RestoreErrorDescriptor(int saved) {
  _dup2(saved, _fileno(stderr));
  _close(saved);
}

}  // namespace sheet

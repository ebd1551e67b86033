#include "sheet/server/library_scope.h"

#include <cstdio>

#include "sheet/save_errors.h"

namespace sheet {

// The library prints numbers with the thread's numeric locale, and a desktop application sets
// that from the environment: under a comma-decimal locale the file would hold "1234,56" and be
// unreadable. The "C" locale is made current for this thread only, for the duration of a save.
ThreadNumberLocale::ThreadNumberLocale(const std::string& path) {
  int errorNumber = 0;
  locale_.reset(UseCLocale(errorNumber));
  if (!locale_) {
    throw SaveFailure(path, errorNumber != 0 ? SystemReason(errorNumber)
                                             : "não foi possível usar o formato numérico padrão");
  }
}

// The library reports its failures as English lines of its own on stderr, which no public call
// turns off; the save reports them to the user in Portuguese instead. The stream's descriptor,
// not the stream, is pointed elsewhere meanwhile, as the C library allows on every system; the
// process does nothing else meanwhile, so nothing of its own is lost.
LibraryScope::LibraryScope(const std::string& path) : locale_(path) {
  std::fflush(stderr);
  savedErrorDescriptor_ = SilenceErrorDescriptor();
}

LibraryScope::~LibraryScope() {
  if (savedErrorDescriptor_ >= 0) {
    std::fflush(stderr);
    RestoreErrorDescriptor(savedErrorDescriptor_);
  }
}

}  // namespace sheet

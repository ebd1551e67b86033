#pragma once

#include <memory>
#include <string>

namespace sheet {

// This thread's numeric locale made "C" for as long as one lives, so that the xlsx library prints
// numbers with a "." whatever the process's locale; the thread's own locale comes back after.
// Each thread that writes cells of a save holds one. Raises Error naming path when the "C"
// locale cannot be had.
class ThreadNumberLocale {
 public:
  explicit ThreadNumberLocale(const std::string& path);
  ThreadNumberLocale(const ThreadNumberLocale&) = delete;
  ThreadNumberLocale& operator=(const ThreadNumberLocale&) = delete;

 private:
  // The system calls, one file per platform (library_scope_<platform>.cpp).

  // This thread's numeric locale as it was before the save.
  struct SavedLocale;
  // Gives this thread its saved locale back and frees what it took.
  struct LocaleRestorer {
    void operator()(SavedLocale* saved) const;
  };
  // Makes "C" this thread's numeric locale; nullptr when it cannot, with the system's error
  // number in errorNumber (0 when the system gives none).
  static SavedLocale* UseCLocale(int& errorNumber);

  std::unique_ptr<SavedLocale, LocaleRestorer> locale_;
};

// What the xlsx library needs around a save to path, for as long as one lives: numbers are
// printed with a "." on this thread whatever the process's locale (ThreadNumberLocale), and the
// library's own English messages on the error stream go nowhere (the save reports its failures in
// Portuguese). Raises Error naming path when the "C" locale cannot be had.
class LibraryScope {
 public:
  explicit LibraryScope(const std::string& path);
  ~LibraryScope();
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;

 private:
  // The system calls, one file per platform (library_scope_<platform>.cpp).

  // Points the error stream's descriptor at the null device; a descriptor that keeps where it
  // pointed, or -1 when it could not be moved (it then points where it did).
  static int SilenceErrorDescriptor();
  // Points the error stream's descriptor where saved keeps, and closes saved.
  static void RestoreErrorDescriptor(int saved);

  ThreadNumberLocale locale_;
  int savedErrorDescriptor_ = -1;
};

}  // namespace sheet

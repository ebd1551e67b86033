#pragma once

#include <memory>
#include <string>

namespace sheet {

// What the xlsx library needs around a save to path, for as long as one lives: numbers are
// printed with a "." on this thread whatever the process's locale, and the library's own English
// messages on the error stream go nowhere (the save reports its failures in Portuguese). Raises
// Error naming path when the "C" locale cannot be had.
class LibraryScope {
 public:
  explicit LibraryScope(const std::string& path);
  ~LibraryScope();
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sheet

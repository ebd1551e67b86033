#pragma once

#include <cstdlib>
#include <string>
#include <utility>

namespace hostile {

// Makes a file or folder immutable, so that not even root may change, replace or (for a folder)
// add to it, until released or destroyed. Inactive where chattr is refused.
class ImmutableEntry {
 public:
  explicit ImmutableEntry(std::string path) : path_(std::move(path)) {
    active_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~ImmutableEntry() { Release(); }
  ImmutableEntry(const ImmutableEntry&) = delete;
  ImmutableEntry& operator=(const ImmutableEntry&) = delete;
  bool Active() const { return active_; }
  void Release() {
    if (active_) {
      std::system(("chattr -i '" + path_ + "'").c_str());
      active_ = false;
    }
  }

 private:
  std::string path_;
  bool active_ = false;
};

}  // namespace hostile

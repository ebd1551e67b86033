#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// What tells one file from every other on the machine, whatever name, spelling or link reaches
// it: its volume and its number there.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file or folder at path, its links followed; nullopt when nothing stands
// there or the system cannot tell.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace app

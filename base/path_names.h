#pragma once

#include <string>

namespace base {

// The last part of a UTF-8 path, after its last "/" (or "\" on Windows); empty when the path
// ends in a delimiter or is empty. The bytes are kept as they are on every system.
std::string FileNameOf(const std::string& path);

// FileNameOf without its last extension ("notas março" of ".../notas março.xlsx"); a name that
// starts with its only dot keeps it.
std::string StemOf(const std::string& path);

// The part of a UTF-8 path before its last part, without the delimiter between them (a root keeps
// its own: "/" of "/x"); empty for a bare name or an empty path. The bytes are kept as they are.
std::string FolderOf(const std::string& path);

}  // namespace base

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

// True when a UTF-8 path names its file whatever the working folder is: "/x"; on Windows "C:\x"
// or a share's "\\server\share\x", not "\x" nor "C:x". False when empty.
bool IsAbsolute(const std::string& path);

// The path with the working folder before it when it is relative; an absolute or an empty path,
// or one the system cannot resolve, is returned as it is.
std::string AbsoluteOf(const std::string& path);

}  // namespace base

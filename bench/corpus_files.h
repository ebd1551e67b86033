#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The paths of the entries of folder whose names end in ".xml" (any letter case), in directory
// order; empty when the folder is missing or unreadable.
std::vector<std::string> ListXmlFiles(const std::string& folder);

// Replaces buffer's content with the bytes of the file at path, reusing its storage; false when
// the file cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<char>& buffer);

// Reads every file of paths once, so that later phases find them in the page cache; returns the
// bytes read.
std::int64_t WarmPageCache(const std::vector<std::string>& paths);

}  // namespace bench

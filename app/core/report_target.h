#pragma once

#include <string>
#include <vector>

namespace app {

// True when the report path names the same file as one of the files (through another spelling,
// a symbolic or a hard link too). False when the report path names no existing file.
bool IsOneOfTheFiles(const std::string& reportPath, const std::vector<std::string>& files);

}  // namespace app

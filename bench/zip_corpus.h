#pragma once

#include <string>
#include <vector>

namespace bench {

// Writes the files into a new ZIP archive at archivePath (deflated, as archives that
// bookkeepers receive are), each member named by its file's name. Throws std::runtime_error when
// the archive cannot be written.
void ZipFiles(const std::vector<std::string>& files, const std::string& archivePath);

}  // namespace bench

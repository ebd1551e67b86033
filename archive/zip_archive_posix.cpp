#include <zip.h>

#include "archive/zip_archive.h"

namespace archive {

zip_source* ZipArchive::FileSource(const std::string& path, zip_error* error) {
  return zip_source_file_create(path.c_str(), 0, -1, error);
}

}  // namespace archive

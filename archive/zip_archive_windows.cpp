#include <zip.h>

#include "archive/zip_archive.h"
#include "base/wide_path_windows.h"

namespace archive {

zip_source* ZipArchive::FileSource(const std::string& path, zip_error* error) {
  const std::wstring wide = base::WideFilePath(path);
  if (wide.empty()) {
    zip_error_set(error, ZIP_ER_NOENT, 0);
    return nullptr;
  }
  return zip_source_win32w_create(wide.c_str(), 0, -1, error);
}

}  // namespace archive

#include "bench/zip_corpus.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

namespace bench {

void ZipFiles(const std::vector<std::string>& files, const std::string& archivePath) {
  int error = 0;
  zip_t* const archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    throw std::runtime_error("não foi possível criar " + archivePath);
  }
  for (const std::string& file : files) {
    zip_source_t* const source = zip_source_file(archive, file.c_str(), 0, -1);
    const std::string name = std::filesystem::path(file).filename().string();
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("não foi possível acrescentar " + file + " a " + archivePath);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("não foi possível gravar " + archivePath);
  }
}

}  // namespace bench

#include "sheet/server/replacement_file.h"

#include <atomic>
#include <cerrno>

#include "base/path_names.h"
#include "sheet/save_errors.h"

namespace sheet {

ReplacementFile::ReplacementFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    throw SaveFailure(path_, "o caminho está vazio");
  }
  destination_ = Target(path_);
  entry_ = base::FileNameOf(destination_);
  if (entry_.empty()) {
    throw SaveFailure(path_, SystemReason(EISDIR));
  }
  const std::string parent = base::FolderOf(destination_);
  folder_ = parent.empty() ? std::string(".") : parent;
  Create();
}

ReplacementFile::~ReplacementFile() = default;

// A name in the target's folder keeps the final rename on one file system, hence atomic.
std::string ReplacementFile::TempName() {
  static std::atomic<unsigned> counter{0};
  return ".~planilha-" + std::to_string(ProcessNumber()) + '-' + std::to_string(++counter) + ".tmp";
}

}  // namespace sheet

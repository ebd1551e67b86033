#include "sheet/server/replacement_file.h"

#include <atomic>
#include <cerrno>
#include <string_view>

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

std::optional<unsigned long> ReplacementFile::TempNameOwner(const std::string& name) {
  constexpr std::string_view kPrefix = ".~planilha-";
  constexpr std::string_view kSuffix = ".tmp";
  const std::string_view text(name);
  if (!text.starts_with(kPrefix) || !text.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view middle =
      text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
  const std::size_t dash = middle.find('-');
  // Both numbers as TempName writes them: digits only, and a process number that fits.
  const auto isNumber = [](std::string_view digits, std::size_t most) {
    return !digits.empty() && digits.size() <= most &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !isNumber(middle.substr(0, dash), 9) ||
      !isNumber(middle.substr(dash + 1), 20)) {
    return std::nullopt;
  }
  return std::stoul(std::string(middle.substr(0, dash)));
}

// A name in the target's folder keeps the final rename on one file system, hence atomic.
std::string ReplacementFile::TempName() {
  static std::atomic<unsigned> counter{0};
  return ".~planilha-" + std::to_string(ProcessNumber()) + '-' + std::to_string(++counter) + ".tmp";
}

}  // namespace sheet

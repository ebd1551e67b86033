#pragma once

#include <string>

namespace sheet {

// A new file that is written beside its target under a temporary name and takes the target's
// place only once complete, so that a failed save leaves whatever was at the target untouched.
class ReplacementFile {
 public:
  // Creates the empty temporary file in the target's folder. Raises Erro naming the target and
  // the reason when the target is a folder or the folder is missing or cannot be written.
  explicit ReplacementFile(std::string target);
  // Removes the temporary file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Where to write the new content.
  const std::string& TempPath() const { return tempPath_; }
  // The target's folder ("." for a bare file name), where related scratch files belong too.
  const std::string& Folder() const { return folder_; }
  // Flushes the temporary file to disk and renames it over the target, which keeps its
  // permission bits when it existed. Raises Erro naming the target and the reason.
  void Commit();

 private:
  std::string target_;
  std::string folder_;
  std::string tempPath_;
  bool committed_ = false;
};

}  // namespace sheet

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/run_files.h"
#include "archive/zip_archive.h"
#include "xml/byte_source.h"

namespace app {

// The archives that lead to the member being read, kept open from one run file to the next, so
// that the members of one archive, which follow one another in the run's order, are read with
// one opening of it and of the archives that hold it. Memory holds at most one member's bytes
// per level of nesting, never a whole archive from disk.
class ArchiveChain {
 public:
  // The bytes of file's member (file.members not empty), read from the archives of its chain,
  // opened unless the last file's chain already holds them. Opening raises base::Error with the
  // archive's refusal as the user reads it; reading, the member's in a load error message.
  const xml::ByteSource& MemberOf(const RunFile& file);

  // Closes every archive, letting their files and bytes go.
  void Close();

 private:
  class Member : public xml::ByteSource {
   public:
    void ReadAll(xml::ByteBuffer& buffer) const override;
    const archive::ZipArchive* holder = nullptr;
    archive::ZipMember member;
    std::string holderName;
  };

  void Open(const RunFile& file);

  // The run file whose chain is open, and open_[0] its archive on disk, open_[i] the member
  // file.members[i - 1] of open_[i - 1].
  std::string path_;
  std::vector<archive::ZipMember> chain_;
  std::vector<std::unique_ptr<archive::ZipArchive>> open_;
  Member member_;
};

}  // namespace app

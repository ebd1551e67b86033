#include "app/core/archive_chain.h"

#include <exception>
#include <utility>

#include "app/core/notices.h"
#include "base/error.h"
#include "xml/load_error.h"

namespace app {
namespace {

// The name of the archive that holds the member at depth in file's chain: the run file's name
// cut before that member.
std::string HolderName(const RunFile& file, std::size_t depth) {
  std::size_t cut = file.name.size();
  for (std::size_t i = file.members.size(); i > depth; --i) {
    cut -= file.members[i - 1].name.size() + 1;
  }
  return file.name.substr(0, cut);
}

}  // namespace

void ArchiveChain::Member::ReadAll(xml::ByteBuffer& buffer) const {
  try {
    holder->ReadMember(member, buffer);
  } catch (const std::exception& error) {
    throw base::Error(
        xml::LoadErrorMessage(notices::MemberRefusal(holderName, member.name, error.what())));
  }
}

const xml::ByteSource& ArchiveChain::MemberOf(const RunFile& file) {
  Open(file);
  member_.holder = open_.back().get();
  member_.member = file.members.back();
  member_.holderName = HolderName(file, file.members.size() - 1);
  return member_;
}

void ArchiveChain::Open(const RunFile& file) {
  // The archives the last file opened that lead to this one stay; the rest are closed.
  std::size_t kept = 0;
  if (file.path == path_ && !open_.empty()) {
    kept = 1;
    while (kept < open_.size() && kept < file.members.size() &&
           chain_[kept - 1].index == file.members[kept - 1].index) {
      ++kept;
    }
  }
  open_.resize(kept);
  chain_.resize(kept == 0 ? 0 : kept - 1);
  path_ = file.path;
  try {
    if (open_.empty()) {
      open_.push_back(archive::ZipArchive::OpenFile(file.path));
    }
    while (open_.size() < file.members.size()) {
      const archive::ZipMember& nested = file.members[open_.size() - 1];
      xml::ByteBuffer bytes;
      open_.back()->ReadMember(nested, bytes);
      open_.push_back(archive::ZipArchive::OpenBytes(std::move(bytes)));
      chain_.push_back(nested);
    }
  } catch (const std::exception& error) {
    // The archive that failed to open: the one on disk, or the member after the last opened.
    const std::string name = HolderName(file, open_.size());
    Close();
    throw base::Error(notices::ArchiveRefusal(name, error.what()));
  }
}

void ArchiveChain::Close() {
  open_.clear();
  chain_.clear();
  path_.clear();
}

}  // namespace app

#include "app/core/run_files.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include "app/core/file_identity.h"
#include "app/core/folder_listing.h"
#include "app/core/notices.h"
#include "base/error.h"
#include "xml/byte_buffer.h"

namespace app {
namespace {

// One walk of a folder: what it found, and what it must not read twice or at all.
class FolderWalk {
 public:
  explicit FolderWalk(const std::string& reportPath) : report_(IdentityOf(reportPath)) {}

  void Folder(const std::string& path, const std::string& name) {
    const std::optional<FileIdentity> identity = IdentityOf(path);
    if (!identity || !visited_.insert({identity->volume, identity->index}).second) {
      return;
    }
    const std::string prefix = WithTrailingDelimiter(path);
    for (const std::string& entry : FolderEntryNames(path)) {
      const std::string entryPath = prefix + entry;
      const std::string entryName = name.empty() ? entry : name + "/" + entry;
      const EntryKind kind = KindOf(entryPath);
      if (kind == EntryKind::kFolder) {
        Folder(entryPath, entryName);
        continue;
      }
      const bool xml = HasExtension(entry, ".xml");
      if ((!xml && !HasExtension(entry, ".zip")) || IsReport(entryPath)) {
        continue;
      }
      if (xml) {
        // Whatever else stands there is refused when it is read, as today's listing has it.
        files_.push_back({entryPath, {}, entryName, {}});
      } else {
        Archive(entryPath, entryName, kind);
      }
    }
  }

  std::vector<RunFile> Take() {
    std::stable_sort(files_.begin(), files_.end(), [](const RunFile& a, const RunFile& b) {
      return ListingOrderLess(a.name, b.name);
    });
    return std::move(files_);
  }

 private:
  bool IsReport(const std::string& path) const { return report_ && IdentityOf(path) == report_; }

  void Archive(const std::string& path, const std::string& name, EntryKind kind) {
    try {
      if (kind != EntryKind::kRegularFile) {
        throw base::Error(notices::NotAnArchiveFile());
      }
      const std::unique_ptr<archive::ZipArchive> opened = archive::ZipArchive::OpenFile(path);
      Members(*opened, path, {}, name, 1);
    } catch (const std::exception& error) {
      files_.push_back({path, {}, name, notices::ArchiveRefusal(name, error.what())});
    }
  }

  void Members(const archive::ZipArchive& opened, const std::string& path,
               const std::vector<archive::ZipMember>& chain, const std::string& name, int depth) {
    for (const archive::ZipMember& member : opened.Members()) {
      const bool xml = HasExtension(member.name, ".xml");
      if (!xml && !HasExtension(member.name, ".zip")) {
        continue;
      }
      std::vector<archive::ZipMember> memberChain = chain;
      memberChain.push_back(member);
      if (xml) {
        files_.push_back({path, std::move(memberChain), name + "/" + member.name, {}});
      } else {
        Nested(opened, member, path, std::move(memberChain), name, depth);
      }
    }
  }

  void Nested(const archive::ZipArchive& holder, const archive::ZipMember& member,
              const std::string& path, std::vector<archive::ZipMember> chain,
              const std::string& holderName, int depth) {
    const std::string name = holderName + "/" + member.name;
    try {
      if (depth >= kMaxArchiveNesting) {
        throw base::Error(notices::ArchiveTooDeep(kMaxArchiveNesting));
      }
      // Only its central directory is wanted now; its bytes go, and come back when its members
      // are read.
      xml::ByteBuffer bytes;
      holder.ReadMember(member, bytes);
      const std::unique_ptr<archive::ZipArchive> opened =
          archive::ZipArchive::OpenBytes(std::move(bytes));
      Members(*opened, path, chain, name, depth + 1);
    } catch (const std::exception& error) {
      files_.push_back({path, std::move(chain), name,
                        notices::MemberRefusal(holderName, member.name, error.what())});
    }
  }

  std::optional<FileIdentity> report_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> visited_;
  std::vector<RunFile> files_;
};

}  // namespace

std::string ShownPath(const RunFile& file) {
  std::string shown = file.path;
  for (const archive::ZipMember& member : file.members) {
    shown += "/" + member.name;
  }
  return shown;
}

std::vector<RunFile> ListFolderFiles(const std::string& folder) {
  const std::string prefix = WithTrailingDelimiter(folder);
  std::vector<std::string> names = InvoiceFileNames(folder);
  std::vector<RunFile> files;
  files.reserve(names.size());
  for (std::string& name : names) {
    files.push_back({prefix + name, {}, std::move(name), {}});
  }
  return files;
}

std::vector<RunFile> WalkFolderFiles(const std::string& folder, const std::string& reportPath) {
  FolderWalk walk(reportPath);
  if (!folder.empty()) {
    walk.Folder(folder, "");
  }
  return walk.Take();
}

}  // namespace app

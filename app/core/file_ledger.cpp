#include "app/core/file_ledger.h"

#include <algorithm>

#include "app/core/notices.h"

namespace app {

using invoice::DocumentKind;

void FileLedger::Clear() {
  entries_.clear();
  cancelled_.clear();
  exported_.clear();
}

void FileLedger::Record(const std::string& fileName, const invoice::FileOutcome& file,
                        const std::optional<std::string>& refusal) {
  FileEntry entry;
  entry.fileName = fileName;
  const invoice::DocumentDescription& description = file.description;
  entry.accessKey = description.accessKey;
  entry.listing = description.listing;
  // A cancellation counts wherever it stands: its own file, an invoice's, a copy's.
  NoteCancellations(entry.fileName, description.cancellations);
  if (refusal) {
    entry.situation = FileSituation::kRefused;
    entry.detail = *refusal;
    if (description.kind == DocumentKind::kSummary) {
      entry.situation = FileSituation::kSummary;
    }
  } else if (!file.copyOf.empty()) {
    entry.situation = FileSituation::kCopy;
    entry.detail = notices::CopyDetail(file.copyOf);
  } else if (file.written) {
    entry.situation =
        description.testEnvironment ? FileSituation::kExportedTest : FileSituation::kExported;
    if (!entry.accessKey.empty()) {
      exported_.emplace(entry.accessKey, ExportedKey{file.row, entries_.size()});
    }
  } else {
    switch (description.kind) {
      case DocumentKind::kCancelledInvoice:
        // What cancelled it is told once every file is known.
        entry.situation = FileSituation::kCancelled;
        break;
      case DocumentKind::kDeniedInvoice:
        entry.situation = FileSituation::kDenied;
        entry.detail = notices::DeniedDetail(description.protocolStatus);
        break;
      case DocumentKind::kCancellation:
        entry.situation = FileSituation::kCancellation;
        entry.label = description.label;
        entry.detail = notices::CancellationDetail(description.label,
                                                   description.cancellations.front().protocol);
        break;
      default:
        // Also an invoice whose layout has no columns: it gave no row, and nothing failed.
        entry.situation = FileSituation::kOtherDocument;
        entry.label = description.label;
        break;
    }
  }
  entries_.push_back(std::move(entry));
}

void FileLedger::NoteCancellations(const std::string& fileName,
                                   const std::vector<invoice::Cancellation>& cancellations) {
  for (const invoice::Cancellation& cancellation : cancellations) {
    const auto [place, added] =
        cancelled_.try_emplace(cancellation.accessKey, CancelledBy{fileName, cancellation});
    // The event's protocol tells more than a status does, whichever file came first.
    if (!added && place->second.cancellation.protocol.empty() && !cancellation.protocol.empty()) {
      place->second = CancelledBy{fileName, cancellation};
    }
  }
}

std::string FileLedger::CancelledDetail(const std::string& key) const {
  const auto found = cancelled_.find(key);
  if (found == cancelled_.end()) {
    return {};
  }
  return notices::CancelledDetail(found->second.fileName, found->second.cancellation.protocol,
                                  found->second.cancellation.status);
}

std::vector<int> FileLedger::TakeCancelledRows() {
  std::vector<int> rows;
  for (const auto& [key, exported] : exported_) {
    if (cancelled_.contains(key)) {
      rows.push_back(exported.row);
      entries_[exported.entry].situation = FileSituation::kCancelled;
    }
  }
  // A cancelled invoice's own file names what cancelled it too, once every file is known.
  for (FileEntry& entry : entries_) {
    if (entry.situation == FileSituation::kCancelled) {
      entry.detail = CancelledDetail(entry.accessKey);
    }
  }
  exported_.clear();
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::size_t FileLedger::Count(FileSituation situation) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [situation](const FileEntry& entry) { return entry.situation == situation; }));
}

}  // namespace app

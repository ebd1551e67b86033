#include "app/core/file_ledger.h"

#include <algorithm>
#include <utility>

#include "app/core/notices.h"

namespace app {
namespace {

using invoice::DocumentKind;

// The files sheet's row of the n-th file recorded (from 0): the header takes row 1.
int FilesRow(std::size_t index) {
  return static_cast<int>(index) + 2;
}

std::size_t Index(FileSituation situation) {
  return static_cast<std::size_t>(situation);
}

}  // namespace

void FileLedger::Clear() {
  recorded_ = 0;
  counts_.fill(0);
  sheet_.reset();
  waiting_.clear();
  exported_.clear();
  cancelledFiles_.clear();
  cancelled_.clear();
}

void FileLedger::StartWriting(std::shared_ptr<sheet::Worksheet> worksheet) {
  sheet_.emplace(std::move(worksheet));
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    sheet_->Write(FilesRow(i), waiting_[i]);
  }
  waiting_ = {};
}

void FileLedger::Record(const std::string& fileName, const invoice::FileOutcome& file,
                        const std::optional<std::string>& refusal) {
  FileEntry entry;
  entry.fileName = fileName;
  const invoice::DocumentDescription& description = file.description;
  entry.accessKey = description.accessKey;
  entry.listing = description.listing;
  const int filesRow = FilesRow(recorded_);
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
      const auto row = static_cast<std::size_t>(file.row);
      if (exported_.size() <= row) {
        exported_.resize(row + 1);
      }
      exported_[row] = ExportedRow{filesRow, entry.situation};
    }
  } else {
    switch (description.kind) {
      case DocumentKind::kCancelledInvoice:
        // What cancelled it is told once every file is known.
        entry.situation = FileSituation::kCancelled;
        cancelledFiles_.push_back({filesRow, entry.accessKey});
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
  ++counts_[Index(entry.situation)];
  ++recorded_;
  if (sheet_) {
    sheet_->Write(filesRow, entry);
  } else {
    waiting_.push_back(std::move(entry));
  }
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

void FileLedger::ListAsCancelled(int filesRow, const std::string& key) {
  // An exported row made the files sheet, so an invoice that had one is on the sheet already.
  if (sheet_) {
    sheet_->Revise(filesRow, FileSituation::kCancelled, "", CancelledDetail(key));
  }
}

std::vector<int> FileLedger::TakeCancelledRows(
    const std::function<int(const std::string&)>& rowOfKey) {
  std::vector<int> rows;
  for (const auto& [key, cancelledBy] : cancelled_) {
    const auto row = static_cast<std::size_t>(rowOfKey(key));
    if (row == 0 || row >= exported_.size() || exported_[row].filesRow == 0) {
      continue;
    }
    rows.push_back(static_cast<int>(row));
    --counts_[Index(exported_[row].situation)];
    ++counts_[Index(FileSituation::kCancelled)];
    ListAsCancelled(exported_[row].filesRow, key);
  }
  // A cancelled invoice's own file names what cancelled it too, once every file is known.
  for (const CancelledFile& file : cancelledFiles_) {
    ListAsCancelled(file.filesRow, file.accessKey);
  }
  exported_ = {};
  cancelledFiles_ = {};
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FileLedger::FinishWriting() {
  if (sheet_) {
    sheet_->Close(FilesRow(recorded_) - 1);
  }
}

std::size_t FileLedger::Count(FileSituation situation) const {
  return counts_[Index(situation)];
}

}  // namespace app

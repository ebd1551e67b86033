#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "invoice/document_kind.h"
#include "invoice/invoice_processor.h"

namespace app {

// What a file of the run turned out to be, as the files sheet lists it.
enum class FileSituation {
  kExported,
  // Exported, but issued or authorised in the test environment: no fiscal value.
  kExportedTest,
  kCancelled,
  kDenied,
  kCopy,
  kCancellation,
  kOtherDocument,
  kSummary,
  kRefused,
};

// One file of the run as the files sheet lists it; texts "" when the file does not give them.
struct FileEntry {
  std::string fileName;
  FileSituation situation = FileSituation::kRefused;
  // The other document's kind, for kOtherDocument and kCancellation.
  std::string label;
  std::string accessKey;
  invoice::InvoiceListing listing;
  // For kCancelled and kDenied: the status that says so, or the cancellation's file and
  // protocol; for kCopy: the earlier file; for kRefused and kSummary: the reason.
  std::string detail;
};

// The account of every file of one run, in listing order: what each was, which keys were
// cancelled by any file, and which report rows must go before the totals.
class FileLedger {
 public:
  // Forgets the last run.
  void Clear();

  // Records the file named fileName (as the files sheet lists it) as file tells it; refusal is
  // why it needs action (the processor's refusal, a summary's or a differing copy's), nullopt
  // when it needs none.
  void Record(const std::string& fileName, const invoice::FileOutcome& file,
              const std::optional<std::string>& refusal);

  // The report rows of invoices that a file of the run cancelled, ascending; their files are
  // listed as cancelled from then on. Call once, after the last Record.
  std::vector<int> TakeCancelledRows();

  const std::vector<FileEntry>& Entries() const { return entries_; }
  // How many files are listed in situation.
  std::size_t Count(FileSituation situation) const;

 private:
  // The first cancellation of a key seen in the run, and the file that carried it.
  struct CancelledBy {
    std::string fileName;
    invoice::Cancellation cancellation;
  };
  // The invoice of a key that gave a row: the row and its file's entry.
  struct ExportedKey {
    int row = 0;
    std::size_t entry = 0;
  };

  void NoteCancellations(const std::string& fileName,
                         const std::vector<invoice::Cancellation>& cancellations);
  std::string CancelledDetail(const std::string& key) const;

  std::vector<FileEntry> entries_;
  std::unordered_map<std::string, CancelledBy> cancelled_;
  std::unordered_map<std::string, ExportedKey> exported_;
};

}  // namespace app

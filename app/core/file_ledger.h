#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/files_sheet.h"
#include "invoice/document_kind.h"
#include "invoice/invoice_processor.h"

namespace app {

// The account of every file of one run, in listing order: what each was, which keys were
// cancelled by any file, and which report rows must go before the totals. Each file's row goes
// into the files sheet as it is recorded; only the files recorded before the sheet exists wait.
class FileLedger {
 public:
  // Forgets the last run, its files sheet included.
  void Clear();

  // Writes the files recorded so far, and from then on each file as it is recorded, into the
  // files sheet worksheet, below its header row. Errors of the worksheet propagate.
  void StartWriting(std::shared_ptr<sheet::Worksheet> worksheet);
  // True once StartWriting succeeded in this run.
  bool Writing() const { return sheet_.has_value(); }

  // Records the file named fileName (as the files sheet lists it) as file tells it; refusal is
  // why it needs action (the processor's refusal, a summary's or a differing copy's), nullopt
  // when it needs none.
  void Record(const std::string& fileName, const invoice::FileOutcome& file,
              const std::optional<std::string>& refusal);

  // The report rows of invoices that a file of the run cancelled, ascending, where rowOfKey
  // gives the report row an access key's invoice wrote (0 for none); their files are listed as
  // cancelled from then on. Call once, after the last Record.
  std::vector<int> TakeCancelledRows(const std::function<int(const std::string&)>& rowOfKey);

  // Sets the files sheet's filter over every file's row; nothing before StartWriting. Call after
  // TakeCancelledRows.
  void FinishWriting();

  // How many files are listed in situation.
  std::size_t Count(FileSituation situation) const;

 private:
  // The first cancellation of a key seen in the run, and the file that carried it.
  struct CancelledBy {
    std::string fileName;
    invoice::Cancellation cancellation;
  };
  // The files sheet's row of the file that wrote a report row, and how it was listed.
  struct ExportedRow {
    int filesRow = 0;
    FileSituation situation = FileSituation::kExported;
  };
  // A file whose own protocol says it was cancelled, whose detail waits for every file.
  struct CancelledFile {
    int filesRow = 0;
    std::string accessKey;
  };

  void NoteCancellations(const std::string& fileName,
                         const std::vector<invoice::Cancellation>& cancellations);
  std::string CancelledDetail(const std::string& key) const;
  void ListAsCancelled(int filesRow, const std::string& key);

  std::size_t recorded_ = 0;
  std::array<std::size_t, static_cast<std::size_t>(FileSituation::kRefused) + 1> counts_{};
  std::optional<FilesSheet> sheet_;
  // The files recorded before the files sheet existed.
  std::vector<FileEntry> waiting_;
  // By report row.
  std::vector<ExportedRow> exported_;
  std::vector<CancelledFile> cancelledFiles_;
  std::unordered_map<std::string, CancelledBy> cancelled_;
};

}  // namespace app

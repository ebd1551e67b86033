#pragma once

#include <memory>
#include <string>

#include "invoice/document_kind.h"
#include "sheet/server.h"

namespace app {

// The files sheet's name: the second worksheet of every saved report.
inline constexpr const char* kFilesSheetName = "Arquivos";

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

// The files sheet of one run, written a row at a time as the files are read, so that the run
// keeps no file's texts once its row is written.
class FilesSheet {
 public:
  // Writes a bold, frozen header row into worksheet and sizes its columns: file name, situation,
  // access key, number, model, date, vNF, detail. Errors of the worksheet propagate.
  explicit FilesSheet(std::shared_ptr<sheet::Worksheet> worksheet);

  // Writes entry into row (below the header). Identifiers are text cells; vNF is a money number,
  // or its text when it states none. Errors of the worksheet propagate.
  void Write(int row, const FileEntry& entry);

  // Rewrites the situation and the detail of a row already written.
  void Revise(int row, FileSituation situation, const std::string& label,
              const std::string& detail);

  // Sets a filter over the header and the rows down to lastRow (the header alone when 1).
  void Close(int lastRow);

 private:
  std::shared_ptr<sheet::Worksheet> worksheet_;
};

}  // namespace app

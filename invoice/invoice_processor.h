#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "invoice/document_kind.h"
#include "invoice/invoice_reader.h"
#include "invoice/parsed_file.h"
#include "invoice/report_sheet.h"
#include "sheet/date_time.h"

namespace invoice {

// What one file of the folder gave the report.
struct FileOutcome {
  // True when the invoice's row was written.
  bool written = false;
  // Why the file could not be taken, as the user reads it; nullopt when it was read, and when
  // the layout has no columns.
  std::optional<std::string> refusal;
  // What the file is; an other document without label when it could not be read.
  DocumentDescription description;
  // The row written; 0 when none was.
  int row = 0;
  // For a second file of an invoice that already gave a row: the earlier file's name, and
  // whether its row would differ from the earlier one in any cell; "" for any other file.
  std::string copyOf;
  bool copyDiffers = false;
};

// Turns invoice files into rows of the report, one call per file, and tells what each gave; it
// shows nothing. Reads through the document object it is given and writes through the report.
class InvoiceProcessor {
 public:
  // report receives the rows; reader holds the document object. Both outlive the processor.
  InvoiceProcessor(ReportSheet& report, InvoiceReader& reader);

  // Forgets the invoices of the last run.
  void StartRun();

  // Loads the file at path and tells what it is; for an invoice that gives a row (authorised, or
  // of another status) locates its fields, makes sure a worksheet is attached, prepares it,
  // writes the header row of layoutIndex (0 analytic, 1 synthetic, 2 complete) and the invoice's
  // row at Linha and moves the counters on. Cancelled and denied invoices, events, summaries and
  // other documents give no row and no refusal. An empty path is refused as "Nome do arquivo
  // inválido." without being read; an invoice whose access key already gave a row in this run is
  // a copy (copyOf), whose row is compared with the earlier one and not written; an invoice
  // without authorisation is refused for its reason; any std::exception is refused with its
  // message and swallowed, leaving no partial data row behind. Other throwables pass.
  FileOutcome PProcessarXML(const std::string& path, int layoutIndex);

  // What PProcessarXML does with a file once ParseFile has made parsed of it for layoutIndex: the
  // refusals, the copy check, the header and the row, in the same order and with the same
  // outcome. name is the file's name in the copy check.
  FileOutcome Enter(const ParsedFile& parsed, const std::string& name, int layoutIndex);

  // The row that the invoice of key wrote in this run; 0 when none did (and for "").
  int RowOf(const std::string& key) const;

 private:
  void PrepareSheet(int layoutIndex);
  void PCabecalhoExcel(int layoutIndex);
  void WriteDataRow(const ParsedFile& parsed, int layoutIndex);
  bool SameAsRow(const ParsedFile& parsed, int layoutIndex, int earlierRow);

  ReportSheet& report_;
  InvoiceReader& reader_;
  // The values the row's summed columns add to the totals, in the layout's order.
  std::vector<double> summedValues_;
  // The access key of each invoice that gave a row in this run, with its file's name and row.
  struct CountedInvoice {
    std::string fileName;
    int row = 0;
  };
  std::unordered_map<std::string, CountedInvoice> keys_;
};

}  // namespace invoice

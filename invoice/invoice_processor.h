#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "invoice/invoice_reader.h"
#include "invoice/report_sheet.h"

namespace invoice {

// What one invoice file gave the report.
struct FileOutcome {
  // True when the invoice's row was written.
  bool written = false;
  // Why the file gave no row, as the user reads it; nullopt when it gave one, and when the layout
  // has no columns.
  std::optional<std::string> refusal;
};

// Turns invoice files into rows of the report, one call per file, and tells what each gave; it
// shows nothing. Reads through the document object it is given and writes through the report.
class InvoiceProcessor {
 public:
  // report receives the rows; reader holds the document object. Both outlive the processor.
  InvoiceProcessor(ReportSheet& report, InvoiceReader& reader);

  // Forgets the invoices of the last run.
  void StartRun();

  // Loads the file at path, locates its fields, makes sure a worksheet is attached, prepares it,
  // writes the header row of layoutIndex (0 analytic, 1 synthetic) and the invoice's row at Linha
  // and moves the counters on. An empty path is refused as "Nome do arquivo inválido." without
  // being read; an invoice whose access key already gave a row in this run is refused; any
  // std::exception is refused with its message and swallowed, leaving no partial data row
  // behind. Other throwables pass.
  FileOutcome PProcessarXML(const std::string& path, int layoutIndex);

 private:
  void PrepareSheet();
  void PCabecalhoExcel(int layoutIndex);
  void WriteDataRow(int layoutIndex);

  ReportSheet& report_;
  InvoiceReader& reader_;
  // The row's cell texts and money values, kept between invoices so their storage is reused.
  std::vector<std::string> rowTexts_;
  std::vector<std::optional<double>> rowNumbers_;
  // The access key of each invoice that gave a row in this run, with its file's name.
  std::unordered_map<std::string, std::string> keys_;
};

}  // namespace invoice

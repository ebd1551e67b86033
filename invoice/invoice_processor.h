#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "invoice/invoice_reader.h"
#include "invoice/processing_view.h"
#include "invoice/report_sheet.h"

namespace invoice {

// A file of the run that gave no row, and why.
struct RefusedFile {
  std::string path;
  std::string reason;
};

// Turns invoice files into rows of the report, one call per file. Owns the document object and
// the located-node set for as long as the window lives; writes through the report it is given.
class InvoiceProcessor {
 public:
  // report receives the rows; view is the main window. Both outlive the processor.
  InvoiceProcessor(ReportSheet& report, ProcessingView& view);

  // Forgets the invoices and refused files of the last run, and shows file errors again.
  void StartRun();

  // Loads the file at path, locates its fields, makes sure a worksheet is attached, prepares it,
  // writes the header row and the invoice's row at Linha and moves the counters on. An empty
  // path shows "Nome do arquivo inválido."; an invoice whose access key already gave a row in
  // this run is refused; any std::exception is shown as "Ocorreu um erro: " with its message
  // (unless the user asked for no more), recorded as refused and swallowed, leaving no partial
  // data row behind. Other throwables pass. Returns true when the invoice's row was written.
  bool PProcessarXML(const std::string& path);

  // The files of this run that gave no row, in the order they were processed.
  const std::vector<RefusedFile>& Refused() const { return refused_; }

  // Writes the header row of the current layout into row 1. Errors of the server propagate.
  void PCabecalhoExcel();

  // The document object and the located-node set of the last file.
  const InvoiceReader& Reader() const { return reader_; }

 private:
  void PrepareSheet();
  void AdvanceProgress();
  void WriteDataRow(int layoutIndex);
  void Refuse(const std::string& path, const std::string& reason);

  ReportSheet& report_;
  ProcessingView& view_;
  InvoiceReader reader_;
  // The row's cell texts and money values, kept between invoices so their storage is reused.
  std::vector<std::string> rowTexts_;
  std::vector<std::optional<double>> rowNumbers_;
  // The access key of each invoice that gave a row in this run, with its file's name.
  std::unordered_map<std::string, std::string> keys_;
  std::vector<RefusedFile> refused_;
  bool fileErrorsHidden_ = false;
};

}  // namespace invoice

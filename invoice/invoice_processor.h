#pragma once

#include <string>
#include <vector>

#include "invoice/invoice_reader.h"
#include "invoice/processing_view.h"
#include "invoice/report_sheet.h"

namespace invoice {

// Turns invoice files into rows of the report, one call per file. Owns the document object and
// the located-node set for as long as the window lives; writes through the report it is given.
class InvoiceProcessor {
 public:
  // report receives the rows; view is the main window. Both outlive the processor.
  InvoiceProcessor(ReportSheet& report, ProcessingView& view);

  // Loads the file at path, locates its fields, makes sure a worksheet is attached, prepares it,
  // writes the header row and the invoice's row at Linha and moves the counters on. An empty
  // path shows "Nome do arquivo inválido."; any std::exception is shown as "Ocorreu um erro: "
  // with its message and swallowed, leaving no partial data row behind. Other throwables pass.
  // Returns true when the invoice's row was written.
  bool PProcessarXML(const std::string& path);

  // Writes the header row of the current layout into row 1. Errors of the server propagate.
  void PCabecalhoExcel();

  // The document object and the located-node set of the last file.
  const InvoiceReader& Reader() const { return reader_; }

 private:
  void PrepareSheet();
  void AdvanceProgress();
  void WriteDataRow(int layoutIndex);

  ReportSheet& report_;
  ProcessingView& view_;
  InvoiceReader reader_;
  // The row's cell texts, kept between invoices so their storage is reused.
  std::vector<std::string> rowTexts_;
};

}  // namespace invoice

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "invoice/invoice_reader.h"
#include "invoice/processing_view.h"
#include "sheet/server.h"

namespace invoice {

// Turns invoice files into rows of the report, one call per file. Owns the document object, the
// located-node set, the spreadsheet handles and the row counters for as long as the window lives.
class InvoiceProcessor {
 public:
  // The factory stands in for creating the spreadsheet application; view is the main window.
  InvoiceProcessor(sheet::ApplicationFactory createApplication, ProcessingView& view);

  // Loads the file at path, locates its fields, makes sure a worksheet is attached, prepares it,
  // writes the header row and the invoice's row at Linha and moves the counters on. An empty
  // path shows "Nome do arquivo inválido."; any std::exception is shown as "Ocorreu um erro: "
  // with its message and swallowed, leaving no partial data row behind. Other throwables pass.
  // Returns true when the invoice's row was written.
  bool PProcessarXML(const std::string& path);

  // Makes sure an application with a workbook and its first worksheet is attached; a new
  // application starts a new workbook at row 2. Errors of the server propagate.
  void PCriaPlanilha();

  // Writes the header row of the current layout into row 1. Errors of the server propagate.
  void PCabecalhoExcel();

  // True while a spreadsheet application is attached.
  bool Attached() const { return ProgExcel != nullptr; }

  // The workbook and the worksheet handles; raise sheet::Erro when the handle is empty, as an
  // application whose workbook could not be made leaves it.
  sheet::Workbook& Pasta() const;
  sheet::Worksheet& Folha() const;

  InvoiceReader Leitor;
  std::shared_ptr<sheet::Application> ProgExcel;
  std::shared_ptr<sheet::Workbook> ExcelWorkbook;
  std::shared_ptr<sheet::Worksheet> Planilha;
  int Linha = 0;
  int UltimaLinha = 0;

 private:
  void PrepareSheet();
  void AdvanceProgress();
  void WriteDataRow(int layoutIndex);

  sheet::ApplicationFactory createApplication_;
  ProcessingView& view_;
  // The row's cell texts, kept between invoices so their storage is reused.
  std::vector<std::string> rowTexts_;
};

}  // namespace invoice

/*
 * Keeps the handles to the spreadsheet application, workbook and worksheet in step with two row
 * counters and the values entered for each row. A run attaches with PCriaPlanilha, reports
 * finished rows through RowCompleted, may remove some, then writes the totals and ends in
 * SaveAndQuit or Discard. The totals are summed from the entered values, so these must match the
 * sheet's data rows one for one.
 */
#include "invoice/report_sheet.h"

#include <exception>
#include <utility>

#include "base/error.h"
#include "invoice/report_format.h"
#include "invoice/report_totals.h"
#include "sheet/report_layout.h"

namespace invoice {

ReportSheet::ReportSheet(sheet::ApplicationFactory createApplication)
    : createApplication_(std::move(createApplication)) {}

void ReportSheet::PCriaPlanilha() {
  if (Attached()) {
    ExcelWorkbook = ProgExcel->Workbooks(1);
    return;
  }
  ProgExcel = createApplication_();
  if (!ProgExcel) {
    throw base::Error("Não foi possível iniciar o aplicativo de planilha.");
  }
  ProgExcel->SetVisible(false);
  ExcelWorkbook = ProgExcel->WorkbooksAdd();
  Planilha = ExcelWorkbook->Worksheets(1);
  // The totals sum rows 2 to UltimaLinha - 1, so a fresh sheet must not inherit the last
  // sheet's row count: a run whose invoices all fail would otherwise sum empty rows of it.
  Linha_ = sheet::kFirstDataRow;
  UltimaLinha_ = sheet::kFirstDataRow;
  entered_.Clear();
}

sheet::Worksheet& ReportSheet::Worksheet() const {
  if (!Attached() || !Planilha) {
    throw base::Error("A folha da planilha não está disponível.");
  }
  return *Planilha;
}

void ReportSheet::RowCompleted(std::span<const double> summedValues) {
  entered_.AddRow(summedValues);
  ++Linha_;
  UltimaLinha_ = Linha_;
}

void ReportSheet::RemoveRows(const std::vector<int>& rows) {
  if (rows.empty()) {
    return;
  }
  // The sheet goes first: if the deletion throws, the entered values and counters stay as they
  // were. With Linha_ at 7, removing rows 3 and 5 leaves it at 5.
  Worksheet().DeleteRows(rows);
  entered_.RemoveRows(rows);
  const int removed = static_cast<int>(rows.size());
  Linha_ -= removed;
  UltimaLinha_ -= removed;
}

std::shared_ptr<sheet::Worksheet> ReportSheet::AddWorksheet(const std::string& name) {
  if (!Attached() || !ExcelWorkbook) {
    throw base::Error("A pasta de trabalho da planilha não está disponível.");
  }
  return ExcelWorkbook->WorksheetsAdd(name);
}

void ReportSheet::WriteTotals(int layoutIndex, ColumnTotals& totals,
                              const sheet::ShowMessage& showMessage) {
  // Taken before the block is written, because WriteTotalsBlock receives both counters by
  // reference and moves them. With data in rows 2 to 4, UltimaLinha_ is 5 and this is 4.
  const int lastDataRow = UltimaLinha_ - 1;
  WriteTotalsBlock(Worksheet(), layoutIndex, entered_, Linha_, UltimaLinha_, totals, showMessage);
  FormatReport(Worksheet(), layoutIndex, lastDataRow);
}

void ReportSheet::SaveAndQuit(const std::string& path) {
  if (!Attached() || !ExcelWorkbook) {
    throw base::Error("A pasta de trabalho da planilha não está disponível.");
  }
  ExcelWorkbook->SaveAs(path);
  // Clearing the members before Quit leaves this object detached even if Quit throws; the local
  // handle keeps the application alive for the call.
  const std::shared_ptr<sheet::Application> application = std::exchange(ProgExcel, nullptr);
  ExcelWorkbook.reset();
  Planilha.reset();
  application->Quit();
}

void ReportSheet::Discard() {
  if (ProgExcel) {
    // Quitting an application that failed part-way may fail too; it is dropped either way.
    try {
      ProgExcel->Quit();
    } catch (const std::exception&) {
    }
  }
  ProgExcel.reset();
  ExcelWorkbook.reset();
  Planilha.reset();
}

}  // namespace invoice

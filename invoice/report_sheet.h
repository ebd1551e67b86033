#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "invoice/column_accumulators.h"
#include "sheet/server.h"
#include "sheet/totals/column_totals.h"
#include "sheet/totals/entered_values.h"

namespace invoice {

// The report's workbook while a run builds it: the spreadsheet application, its workbook, the
// worksheet the rows go to and the row counters. The one owner of those handles; everything that
// writes, totals, saves or drops the report goes through it.
class ReportSheet {
 public:
  // The factory stands in for creating the spreadsheet application.
  explicit ReportSheet(sheet::ApplicationFactory createApplication);

  // Makes sure an application with a workbook and its first worksheet is attached: an attached
  // one only refreshes ExcelWorkbook, a new one starts a new workbook at row 2. Errors of the
  // server propagate; a new application stays attached even when its workbook step fails.
  void PCriaPlanilha();

  // True while a spreadsheet application is attached.
  bool Attached() const { return ProgExcel != nullptr; }

  // The worksheet the rows go to. Raises base::Error when there is none (nothing attached yet,
  // or an application whose workbook could not be made).
  sheet::Worksheet& Worksheet() const;

  // The row that the next invoice is written to; 0 before the first workbook.
  int Linha() const { return Linha_; }
  // The first row below the last complete data row; 0 before the first complete row.
  int UltimaLinha() const { return UltimaLinha_; }

  // Moves both counters below the data row just written in full at Linha, whose summed columns
  // hold summedValues (one per column of the layout's totals, in order, as
  // sheet::CellReading gives them); the totals add these instead of reading the cells back.
  void RowCompleted(std::span<const double> summedValues);

  // Removes the listed data rows (ascending, without repeats, each below the header and above
  // Linha), moving the rows below up and both counters with them; an empty list changes nothing.
  // Raises base::Error when there is no worksheet.
  void RemoveRows(const std::vector<int>& rows);

  // Worksheets.Add after the report's sheet, named name; the report's sheet stays first and
  // active. Raises base::Error when nothing is attached or the server refuses the name.
  std::shared_ptr<sheet::Worksheet> AddWorksheet(const std::string& name);

  // The totals block of the layout below the data rows (see WriteTotalsBlock), leaving both
  // counters on the totals row, then the sheet's header, filter and print (see FormatReport).
  // Raises base::Error when there is no worksheet.
  void WriteTotals(int layoutIndex, ColumnTotals& totals, const sheet::ShowMessage& showMessage);

  // Saves the workbook at path, tells the application to quit and detaches it. Raises base::Error
  // when nothing is attached or the save fails; the workbook then stays attached.
  void SaveAndQuit(const std::string& path);

  // Drops the workbook unsaved and detaches the application; nothing when nothing is attached.
  void Discard();

 private:
  sheet::ApplicationFactory createApplication_;
  std::shared_ptr<sheet::Application> ProgExcel;
  std::shared_ptr<sheet::Workbook> ExcelWorkbook;
  std::shared_ptr<sheet::Worksheet> Planilha;
  int Linha_ = 0;
  int UltimaLinha_ = 0;
  sheet::EnteredValues entered_;
};

}  // namespace invoice

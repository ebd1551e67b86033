#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/date_time.h"
#include "sheet/number_format.h"
#include "sheet/page_setup.h"

namespace sheet {

// The operations that the report needs from a spreadsheet server, typed. Rows and columns are
// 1-based; every failure raises base::Error with a Portuguese message.

// The HorizontalAlignment value that centres cells.
inline constexpr int kCentred = 3;

// A worksheet: the handle Planilha.
class Worksheet {
 public:
  virtual ~Worksheet() = default;
  // UsedRange.Columns.Count; nullopt when the server has no used range to report (a null value).
  virtual std::optional<int> UsedRangeColumnCount() = 0;
  // Columns(column).ColumnWidth = width, in characters of the default font.
  virtual void SetColumnWidth(int column, double width) = 0;
  // Columns("H").ColumnWidth = width; letters "A" to "XFD", raises on anything else.
  virtual void SetColumnWidth(std::string_view letters, double width) = 0;
  // Cells.HorizontalAlignment = value for the whole sheet; kCentred centres every cell.
  virtual void SetCellsHorizontalAlignment(int value) = 0;
  // Cells(row, column) = text, entered as a user would type it (the server decides its type).
  virtual void SetCell(int row, int column, std::string_view text) = 0;
  // Cells(row, column) = text, always a text as it is, never a number or a date ("0012", a
  // 44-digit key, "12345678000190"); "" empties the cell. Raises for a text longer than a cell
  // holds.
  virtual void SetCellText(int row, int column, std::string_view text) = 0;
  // Cells(row, column) = value as a number, shown in the given format. Raises for a value that
  // is not finite.
  virtual void SetCellNumber(int row, int column, double value, NumberFormat format) = 0;
  // Cells(row, column) = value, a date and time as written, shown "dd/mm/yyyy hh:mm". Raises for
  // a date or time that does not exist, or a year outside 1900 to 9999.
  virtual void SetCellDateTime(int row, int column, const DateTime& value) = 0;
  // Cells(row, column) taken as text in the user's number settings; "" for an empty cell, and
  // "dd/mm/yyyy hh:mm:ss" for a date and time.
  virtual std::string CellText(int row, int column) = 0;
  // Rows(rows).Delete: removes each listed row (ascending, without repeats) and moves the rows
  // below up, in one pass over the sheet; bold rows, panes and filters keep their numbers. An
  // empty list changes nothing. Raises for a row outside the sheet or a list out of order.
  virtual void DeleteRows(const std::vector<int>& rows) = 0;
  // Rows(row).Font.Bold = bold: every cell of the row shows in bold or not, keeping its number
  // format and alignment. Raises for a row outside the sheet.
  virtual void SetRowBold(int row, bool bold) = 0;
  // Keeps the first rows rows and the first columns columns in view while the rest scrolls;
  // (0, 0) frees every pane. Raises for a negative count or one that leaves no cell to scroll.
  virtual void FreezePanes(int rows, int columns) = 0;
  // AutoFilter over the cells from (firstRow, firstColumn) to (lastRow, lastColumn), whose first
  // row holds the filter buttons; replaces any earlier one. Raises for a range outside the sheet
  // or whose last row or column comes before its first.
  virtual void SetAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) = 0;
  // PageSetup = setup, replacing the earlier one. Raises for a negative count, more pages across
  // than a printer takes (32,767) or more title rows than the sheet has.
  virtual void SetPageSetup(const PageSetup& setup) = 0;
};

// A workbook: the handle ExcelWorkbook.
class Workbook {
 public:
  virtual ~Workbook() = default;
  // Worksheets(index), 1 being the first and active one, "Planilha1"; raises when there is no
  // such worksheet.
  virtual std::shared_ptr<Worksheet> Worksheets(int index) = 0;
  // Worksheets.Add after the last worksheet, named name; it becomes Worksheets(count + 1) and the
  // first stays active. Raises when the name is empty, longer than 31 characters, holds one of
  // [ ] : * ? / \, a control character or one a file cannot hold, starts or ends with an
  // apostrophe, is "History", or names another worksheet of the workbook, ignoring case.
  virtual std::shared_ptr<Worksheet> WorksheetsAdd(std::string_view name) = 0;
  // Stores the workbook at path, every worksheet in order; raises naming the path and the reason
  // when it cannot.
  virtual void SaveAs(const std::string& path) = 0;
};

// The application: the handle ProgExcel. After Quit every operation through it, its workbooks
// or their worksheets raises.
class Application {
 public:
  virtual ~Application() = default;
  virtual void SetVisible(bool visible) = 0;
  // Workbooks.Add: a new workbook with one empty worksheet.
  virtual std::shared_ptr<Workbook> WorkbooksAdd() = 0;
  // Workbooks(index); raises when there is no such workbook.
  virtual std::shared_ptr<Workbook> Workbooks(int index) = 0;
  virtual void Quit() = 0;
};

// Stands in for creating the server under its program identifier; raises when none can be made.
using ApplicationFactory = std::function<std::shared_ptr<Application>()>;

}  // namespace sheet

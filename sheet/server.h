#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/number_format.h"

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
  // Cells(row, column) = value as a number, shown in the given format. Raises for a value that
  // is not finite.
  virtual void SetCellNumber(int row, int column, double value, NumberFormat format) = 0;
  // Cells(row, column) taken as text in the user's number settings; "" for an empty cell.
  virtual std::string CellText(int row, int column) = 0;
};

// A workbook: the handle ExcelWorkbook.
class Workbook {
 public:
  virtual ~Workbook() = default;
  // Worksheets(index); raises when there is no such worksheet.
  virtual std::shared_ptr<Worksheet> Worksheets(int index) = 0;
  // Stores the workbook at path; raises naming the path and the reason when it cannot.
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

#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One cell as an independent reader sees it: a number, a date and time, or a text.
struct ReadCell {
  bool number = false;
  double value = 0;
  // A text, or a date and time as "YYYY-MM-DDTHH:MM:SS" (fractions of a second follow if any).
  std::string text;
  bool dateTime = false;
  // The number format as the file names it: "General", "0.00", "dd/mm/yyyy hh:mm", …
  std::string format;
  bool bold = false;
  // The horizontal alignment ("center"); "" when the cell has none.
  std::string alignment;
};

// A worksheet of a saved report, read back with openpyxl.
struct ReadSheet {
  std::string name;
  // The range the sheet records as holding its cells ("A1:C5"; "A1" for an empty sheet).
  std::string dimension;
  std::map<std::pair<int, int>, ReadCell> cells;  // by (row, column), non-empty cells only
  // The worksheet that opens first.
  bool active = false;
  // The first cell of the scrolling pane ("A2": row 1 frozen); "" when nothing is frozen.
  std::string freezePanes;
  // The autofilter's range ("A1:AC40"); "" when there is none.
  std::string autoFilter;
  // "landscape" or "portrait"; "" when the file names none (the printer's default).
  std::string orientation;
  // Whether the print scales to fitToWidth pages across and fitToHeight pages down (0: as many
  // as needed); both are 1 when the file leaves them out.
  bool fitToPage = false;
  int fitToWidth = 1;
  int fitToHeight = 1;
  // The rows printed at the top of every page ("$1:$1"); "" when none.
  std::string printTitleRows;
  // The width of every column given one, by column number; columns left as they are absent.
  std::map<int, double> widths;

  // The cell's text ("" when empty); a number in its shortest "." form.
  std::string Text(int row, int column) const;
  bool Has(int row, int column) const { return cells.count({row, column}) != 0; }
};

// Every worksheet of the report at path, in order; throws std::runtime_error when it does not
// open.
std::vector<ReadSheet> ReadXlsxSheets(const std::string& path);

// The first worksheet of the report at path; throws std::runtime_error when it does not open.
ReadSheet ReadXlsx(const std::string& path);

}  // namespace testsupport

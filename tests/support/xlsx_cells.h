#pragma once

#include <map>
#include <string>
#include <utility>

namespace testsupport {

// One cell as an independent reader sees it: a number or a text.
struct ReadCell {
  bool number = false;
  double value = 0;
  std::string text;
};

// The first worksheet of a saved report, read back with openpyxl.
struct ReadSheet {
  std::string name;
  // The range the sheet records as holding its cells ("A1:C5"; "A1" for an empty sheet).
  std::string dimension;
  std::map<std::pair<int, int>, ReadCell> cells;  // by (row, column), non-empty cells only

  // The cell's text ("" when empty); a number in its shortest "." form.
  std::string Text(int row, int column) const;
  bool Has(int row, int column) const { return cells.count({row, column}) != 0; }
};

// Reads the report at path; throws std::runtime_error when it does not open.
ReadSheet ReadXlsx(const std::string& path);

}  // namespace testsupport

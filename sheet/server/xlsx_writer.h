#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/server/cell_store.h"
#include "sheet/server/column_widths.h"
#include "sheet/server/sheet_settings.h"

namespace sheet {

// What a saved worksheet holds: its name (valid as CheckNewSheetName says), its cells, its column
// widths, whether the whole sheet is centred (every written cell and the default of every
// column), and its other settings.
struct WorksheetContents {
  std::string_view name;
  const CellStore& cells;
  const ColumnWidths& widths;
  bool centred = false;
  const SheetSettings& settings;
};

// Saves the worksheets, in order and the first one active, as an Office Open XML workbook at
// path, whatever its extension: numbers as numbers in their formats, texts as texts in the form
// WorkbookText gives them (apostrophe texts without the "number stored as text" warning), the
// column widths, the alignment, the bold rows, frozen panes, autofilter and print settings (those
// left at their defaults write nothing), the file's title taken from its name. Numbers are written
// in the file's own notation whatever the process locale. The file takes the place of what path
// names (through its symbolic links, which stay) only when complete, as ReplacementFile describes;
// the library prints nothing. Raises Error naming path and the reason in Portuguese; a file already
// at path is then left untouched.
void SaveXlsx(const std::vector<WorksheetContents>& sheets, const std::string& path);

}  // namespace sheet

#pragma once

#include <string>

#include "sheet/server/cell_store.h"
#include "sheet/server/column_widths.h"

namespace sheet {

// What a saved worksheet holds: its cells, its column widths, and whether the whole sheet is
// centred (every written cell and the default of every column).
struct WorksheetContents {
  const CellStore& cells;
  const ColumnWidths& widths;
  bool centred = false;
};

// Saves the worksheet as the one sheet "Planilha1" of an Office Open XML workbook at path,
// whatever its extension: numbers as numbers, texts as texts in the form WorkbookText gives them
// (apostrophe texts without the "number stored as text" warning), the column widths, the alignment,
// the file's title taken from its name. Numbers are written in the file's own notation whatever the
// process locale. The file takes the place of what path names (through its symbolic links, which
// stay) only when complete, as ReplacementFile describes; the library prints nothing. Raises Error
// naming path and the reason in Portuguese; a file already at path is then left untouched.
void SaveXlsx(const WorksheetContents& sheet, const std::string& path);

}  // namespace sheet

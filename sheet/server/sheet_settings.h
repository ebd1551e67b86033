#pragma once

#include <optional>
#include <set>

#include "sheet/page_setup.h"

namespace sheet {

// A block of cells, 1-based and inclusive.
struct CellRange {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;
};

// What a worksheet keeps besides its cells and column widths, none of it per cell: the rows
// shown in bold, the panes frozen, the autofilter and how it prints. The defaults are a new
// worksheet's, which save as nothing.
struct SheetSettings {
  std::set<int> boldRows;
  int frozenRows = 0;
  int frozenColumns = 0;
  std::optional<CellRange> autoFilter;
  PageSetup page;
};

}  // namespace sheet

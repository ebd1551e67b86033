// The dimension a saved sheet records, by which a streaming reader sizes it, covers its cells and
// nothing more, whatever widths and styles its columns get. The library widens it to every styled
// column and has no call to narrow it back, so the save writes the library's own fields
// (sheet/server/xlsx_writer.cpp); these cases fail when a library version handles them otherwise.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace sheet {
namespace {

struct DimensionCase {
  std::string name;
  std::vector<std::pair<int, int>> cells;  // (row, column) of each cell holding a text
  std::vector<int> widened;                // columns given a width of their own
  bool centred;
  std::string recorded;
};

void PrintTo(const DimensionCase& c, std::ostream* out) {
  *out << c.name;
}

class RecordedDimension : public testing::TestWithParam<DimensionCase> {};

TEST_P(RecordedDimension, CoversTheCellsAlone) {
  const DimensionCase& c = GetParam();
  testsupport::TempFolder folder;
  auto application = MemoryServerFactory(NumberSettings{','})();
  auto workbook = application->WorkbooksAdd();
  auto sheet = workbook->Worksheets(1);
  for (const auto& [row, column] : c.cells) {
    sheet->SetCell(row, column, "nota");
  }
  for (const int column : c.widened) {
    sheet->SetColumnWidth(column, 40);
  }
  if (c.centred) {
    sheet->SetCellsHorizontalAlignment(kCentred);
  }
  const std::string path = folder / "dimensao.xlsx";
  workbook->SaveAs(path);
  const testsupport::ReadSheet saved = testsupport::ReadXlsx(path);
  EXPECT_EQ(saved.dimension, c.recorded);
  EXPECT_EQ(saved.cells.size(), c.cells.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RecordedDimension,
    testing::Values(
        // Every column up to the last one is styled, the ones without cells too.
        DimensionCase{"CentredCells", {{3, 2}, {4, 3}}, {}, true, "B3:C4"},
        DimensionCase{"CentredEmptySheet", {}, {}, true, "A1"},
        DimensionCase{
            "CentredWithWidthsBeyondTheCells", {{1, 1}, {5, 3}}, {1, 2, 29, 16384}, true, "A1:C5"},
        DimensionCase{"WidthsBeyondTheCells", {{1, 1}, {2, 2}}, {26}, false, "A1:B2"},
        DimensionCase{"EmptySheetWithWidths", {}, {3}, false, "A1"}),
    [](const testing::TestParamInfo<DimensionCase>& param) { return param.param.name; });

}  // namespace
}  // namespace sheet

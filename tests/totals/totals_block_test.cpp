#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fake_worksheet.h"
#include "sheet/totals/column_totals.h"

namespace {

using sheet::Currency;
using totals_test::FakeWorksheet;
using Write = FakeWorksheet::Write;

// The generic block knows no layout: any columns, with any labels, sum into the accumulators
// given, and the separator stands in the column before the first summed one.
TEST(WriteTotalsBlock, SumsAnyColumnsIntoTheirAccumulatorsBelowTheRows) {
  FakeWorksheet sheet;
  sheet.cells[{2, 3}] = "1,25";
  sheet.cells[{3, 3}] = "2";
  sheet.cells[{2, 5}] = "";
  sheet.cells[{3, 5}] = "-0,5";
  std::array<Currency, 2> sums{Currency::FromCount(1), Currency::FromCount(2)};
  const std::array<sheet::SummedColumn, 2> columns{
      {{3, "Soma C", &sums[0]}, {5, "Soma E", &sums[1]}}};
  int row = 4;
  int lastRow = 4;
  sheet::WriteTotalsBlock(sheet, columns, row, lastRow, [](const std::string&) { FAIL(); });

  EXPECT_EQ(row, 7);
  EXPECT_EQ(lastRow, 7);
  EXPECT_EQ(sums[0].Count(), 32500);
  EXPECT_EQ(sums[1].Count(), -5000);
  EXPECT_EQ(sheet.WritesToRow(5), (std::vector<Write>{{5, 2, ""}}));
  EXPECT_EQ(sheet.WritesToRow(6), (std::vector<Write>{{6, 3, "Soma C"}, {6, 5, "Soma E"}}));
  EXPECT_EQ(sheet.WritesToRow(7), (std::vector<Write>{{7, 3, "3,25"}, {7, 5, "-0,50"}}));
}

TEST(WriteTotalsBlock, NoColumnsTouchNothing) {
  FakeWorksheet sheet;
  int row = 4;
  int lastRow = 4;
  sheet::WriteTotalsBlock(sheet, {}, row, lastRow, [](const std::string&) { FAIL(); });
  EXPECT_TRUE(sheet.reads.empty());
  EXPECT_TRUE(sheet.writes.empty());
  EXPECT_EQ(row, 4);
  EXPECT_EQ(lastRow, 4);
}

}  // namespace

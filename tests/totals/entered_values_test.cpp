#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_worksheet.h"
#include "sheet/totals/column_totals.h"
#include "sheet/totals/entered_values.h"

namespace {

using sheet::Currency;
using totals_test::FakeWorksheet;

// What a totals block gave: both sums, the messages in order and the rows written below.
struct BlockResult {
  std::array<std::int64_t, 2> counts;
  std::vector<std::string> messages;
  std::vector<FakeWorksheet::Write> totalsRow;
  friend bool operator==(const BlockResult&, const BlockResult&) = default;
};

// Rows 2 onwards of columns 3 and 5 hold the texts; the listed rows are removed before the
// totals, which are summed by reading the cells back, or from the values taken as rows came.
BlockResult Block(const std::vector<std::array<std::string, 2>>& rows,
                  const std::vector<int>& removed, bool fromEntered) {
  FakeWorksheet sheet;
  sheet::EnteredValues entered;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    sheet.cells[{row, 3}] = rows[i][0];
    sheet.cells[{row, 5}] = rows[i][1];
    const std::array<double, 2> values{sheet::CellReading(rows[i][0]),
                                       sheet::CellReading(rows[i][1])};
    entered.AddRow(values);
  }
  sheet.DeleteRows(removed);
  entered.RemoveRows(removed);
  std::array<Currency, 2> sums{Currency::FromCount(5), Currency::FromCount(7)};
  const std::array<sheet::SummedColumn, 2> columns{{{3, "C", &sums[0]}, {5, "E", &sums[1]}}};
  int row = static_cast<int>(rows.size() - removed.size()) + 2;
  int lastRow = row;
  BlockResult result;
  const sheet::ShowMessage show = [&](const std::string& text) { result.messages.push_back(text); };
  if (fromEntered) {
    sheet::WriteTotalsBlock(sheet, columns, entered, row, lastRow, show);
  } else {
    sheet::WriteTotalsBlock(sheet, columns, row, lastRow, show);
  }
  result.counts = {sums[0].Count(), sums[1].Count()};
  result.totalsRow = sheet.WritesToRow(lastRow);
  return result;
}

// The values taken as rows come give what reading every cell back gives: the same sums, the
// same messages in the same order (column by column), around removed rows, texts that are no
// number, halves that round by the running sum, and sums that would leave the range.
TEST(EnteredValues, TotalsMatchTheCellsReadBack) {
  struct Case {
    const char* what;
    std::vector<std::array<std::string, 2>> rows;
    std::vector<int> removed;
  };
  const Case cases[] = {
      {"plain", {{"1,25", "2"}, {"", "-0,5"}, {"3", " 4,75 "}}, {}},
      {"no rows", {}, {}},
      {"bad texts", {{"abc", "1"}, {"2", "1.234,56"}, {"x", ""}}, {}},
      {"removed rows", {{"1", "abc"}, {"2", "3"}, {"4", "def"}, {"8", "16"}}, {2, 4}},
      {"every row removed", {{"1", "2"}, {"zz", "3"}}, {2, 3}},
      {"halves by parity", {{"0,00005", "0,00015"}, {"0,00005", "0,00005"}, {"0,00005", "1"}}, {3}},
      {"out of range",
       {{"900000000000000", "1"}, {"900000000000000", "x"}, {"-1", "2"}, {"500000000000000", "3"}},
       {2}},
  };
  for (const Case& c : cases) {
    const BlockResult readBack = Block(c.rows, c.removed, false);
    EXPECT_EQ(Block(c.rows, c.removed, true), readBack) << c.what;
  }
  // The cases reach what they are named for.
  EXPECT_EQ(Block(cases[2].rows, {}, true).messages,
            (std::vector<std::string>{"Erro ao converter abc para um número.",
                                      "Erro ao converter x para um número.",
                                      "Erro ao converter 1.234.56 para um número."}));
  EXPECT_EQ(Block(cases[6].rows, cases[6].removed, true).messages,
            (std::vector<std::string>{"Erro ao converter 500000000000000 para um número.",
                                      "Erro ao converter x para um número."}));
}

TEST(CellReading, EmptyIsZeroCommasArePointsAndNoNumberIsNaN) {
  EXPECT_EQ(sheet::CellReading(""), 0.0);
  EXPECT_EQ(sheet::CellReading(" 1,5 "), 1.5);
  EXPECT_EQ(sheet::CellReading("-2.25"), -2.25);
  EXPECT_TRUE(std::isnan(sheet::CellReading("1.234,56")));
  EXPECT_TRUE(std::isnan(sheet::CellReading("abc")));
}

}  // namespace

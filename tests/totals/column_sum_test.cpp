#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "fake_worksheet.h"
#include "sheet/totals/column_totals.h"

namespace {

using sheet::CalcularSomaColuna;
using sheet::Currency;
using totals_test::FakeWorksheet;

constexpr int kColumn = 10;

// Sums column 10 of rows 2 onwards holding the given texts, collecting the dialogs.
struct SumResult {
  std::int64_t count;
  std::vector<std::string> messages;
};

SumResult SumColumn(const std::vector<std::string>& texts) {
  FakeWorksheet sheet;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sheet.cells[{static_cast<int>(i) + 2, kColumn}] = texts[i];
  }
  SumResult result{0, {}};
  Currency sum = Currency::FromCount(777);
  CalcularSomaColuna(sheet, kColumn, 2, static_cast<int>(texts.size()) + 1, sum,
                     [&](const std::string& text) { result.messages.push_back(text); });
  result.count = sum.Count();
  return result;
}

TEST(CalcularSomaColuna, SumsTheCellsAsTheWorksheetReturnsThem) {
  struct Case {
    std::vector<std::string> texts;
    std::int64_t expectedCount;
  };
  const Case cases[] = {
      {{"1,5", "2,25"}, 37500},  // decimal comma settings
      {{"1.5", "2.25"}, 37500},  // decimal point settings
      {{"10", "5,5"}, 155000},
      {{"0,03125"}, 312},
      {{"0,03125", "0,03125"}, 624},
      {{"0,09375"}, 938},
      {{"0,00005"}, 1},
      {{"", "3,10", "", " 1,90 "}, 50000},  // empty cells add nothing
      {{"-2,50", "1"}, -15000},
      {{}, 0},
  };
  for (const Case& c : cases) {
    const SumResult result = SumColumn(c.texts);
    EXPECT_EQ(result.count, c.expectedCount) << testing::PrintToString(c.texts);
    EXPECT_TRUE(result.messages.empty()) << testing::PrintToString(c.texts);
  }
}

TEST(CalcularSomaColuna, ReportsEachBadCellWithItsChangedTextAndGoesOn) {
  const SumResult result = SumColumn({"10", "1.234,56", "abc", "5,5", "1,2,3"});
  EXPECT_EQ(result.count, 155000);
  EXPECT_EQ(result.messages, (std::vector<std::string>{
                                 "Erro ao converter 1.234.56 para um número.",
                                 "Erro ao converter abc para um número.",
                                 "Erro ao converter 1.2.3 para um número.",
                             }));
}

TEST(CalcularSomaColuna, ReportsAnAdditionThatWouldLeaveTheRangeAndKeepsTheSum) {
  // 900000000000000 is 9e18 ten-thousandths; twice that passes the 64-bit limit.
  const SumResult result = SumColumn({"900000000000000", "900000000000000", "1e300", "0,5"});
  EXPECT_EQ(result.count, 9000000000000005000);
  EXPECT_EQ(result.messages, (std::vector<std::string>{
                                 "Erro ao converter 900000000000000 para um número.",
                                 "Erro ao converter 1e300 para um número.",
                             }));
}

TEST(CalcularSomaColuna, ReadsOnlyItsRowsOfItsColumnInAscendingOrder) {
  FakeWorksheet sheet;
  sheet.cells[{1, kColumn}] = "100";  // header row, outside the range
  sheet.cells[{3, kColumn}] = "1";
  sheet.cells[{5, kColumn}] = "100";  // below the range
  sheet.cells[{3, kColumn + 1}] = "100";
  Currency sum;
  CalcularSomaColuna(sheet, kColumn, 2, 4, sum, [](const std::string&) { FAIL(); });
  EXPECT_EQ(sum.Count(), 10000);
  EXPECT_EQ(sheet.reads,
            (std::vector<FakeWorksheet::Cell>{{2, kColumn}, {3, kColumn}, {4, kColumn}}));
}

TEST(CalcularSomaColuna, ZeroesTheSumAndReadsNothingWhenTheLastRowIsAboveTheFirst) {
  FakeWorksheet sheet;
  sheet.cells[{2, kColumn}] = "100";
  for (const int last : {1, 0, -5}) {
    Currency sum = Currency::FromCount(12345);
    CalcularSomaColuna(sheet, kColumn, 2, last, sum, [](const std::string&) { FAIL(); });
    EXPECT_EQ(sum.Count(), 0) << last;
  }
  EXPECT_TRUE(sheet.reads.empty());
}

TEST(CalcularSomaColuna, StopsOnALastRowAtTheTopOfTheRowRange) {
  FakeWorksheet sheet;
  sheet.cells[{INT_MAX, kColumn}] = "2";
  Currency sum;
  CalcularSomaColuna(sheet, kColumn, INT_MAX - 1, INT_MAX, sum, [](const std::string&) {});
  EXPECT_EQ(sum.Count(), 20000);
  EXPECT_EQ(sheet.reads.size(), 2u);
}

TEST(CalcularSomaColuna, LetsAFailingReadEscape) {
  FakeWorksheet sheet;
  sheet.cells[{2, kColumn}] = "1";
  sheet.failingRead = FakeWorksheet::Cell{3, kColumn};
  Currency sum;
  std::vector<std::string> messages;
  EXPECT_THROW(CalcularSomaColuna(sheet, kColumn, 2, 4, sum,
                                  [&](const std::string& text) { messages.push_back(text); }),
               base::Error);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(sheet.reads.size(), 2u);
}

}  // namespace

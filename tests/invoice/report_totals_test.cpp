/*
 * Checks the sums that close an invoice report: below the data the block writes a spacer row, a
 * row of labels and a row of totals. A fake worksheet supplies the cells and records reads and
 * writes, so the tests can compare exact cells and also prove that nothing else was touched. The
 * fixture holds the row counters, the accumulators and the collected messages, which one call to
 * Run updates together. Most expectations follow from a single rule of the test data: column c
 * adds up to c + 0.5.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "fake_worksheet.h"
#include "invoice/report_totals.h"

namespace {

using invoice::ColumnTotals;
using sheet::Currency;
using totals_test::FakeWorksheet;
using Write = FakeWorksheet::Write;

// The accumulators in their declared order.
constexpr std::array<Currency ColumnTotals::*, 20> kFields{
    &ColumnTotals::TotalICMS,       &ColumnTotals::TotalICMSDesonerado,
    &ColumnTotals::TotalICMSUFdest, &ColumnTotals::TotalICMSUFret,
    &ColumnTotals::TotalFundoPO,    &ColumnTotals::TotalBCICMSST,
    &ColumnTotals::TotalTotICMSST,  &ColumnTotals::TotalFCPST,
    &ColumnTotals::TotalFCPSTRet,   &ColumnTotals::TotalValorProduto,
    &ColumnTotals::TotalTotFrete,   &ColumnTotals::TotalTotSeguro,
    &ColumnTotals::TotalTotDesc,    &ColumnTotals::TotalII,
    &ColumnTotals::TotalTotIPI,     &ColumnTotals::TotalTotIPIDevol,
    &ColumnTotals::TotalTotPIS,     &ColumnTotals::TotalTotConfins,
    &ColumnTotals::TotalTotOutros,  &ColumnTotals::TotalNf};

// A report of two complete invoice rows (2 and 3) over columns 1 to lastColumn: text in
// columns 1-8, "100" in column 9 (summed by nobody) and, in column c from 10, c in row 2 and a
// half in row 3, so that column c totals c + 0.5. Row 4 holds a partial row that failed.
FakeWorksheet TwoInvoices(int lastColumn, char separator) {
  FakeWorksheet sheet;
  // The half is spelled with the separator the test runs under, "0,5" or "0.5", because the cells
  // are text that the block has to convert.
  const std::string half = std::string("0") + separator + "5";
  for (int row : {2, 3}) {
    for (int column = 1; column <= 8; ++column) {
      sheet.cells[{row, column}] = "NF " + std::to_string(row);
    }
    sheet.cells[{row, 9}] = "100";
    for (int column = 10; column <= lastColumn; ++column) {
      sheet.cells[{row, column}] = row == 2 ? std::to_string(column) : half;
    }
  }
  // Row 4 is where the next invoice would go, so it lies outside the sums. Were it read, column 10
  // would total 1009.50 instead of 10.50.
  sheet.cells[{4, 1}] = "partial";
  sheet.cells[{4, 10}] = "999";
  return sheet;
}

// A Currency counts ten-thousandths, so 10.5 becomes 105000. The tests pass whole numbers plus a
// half, which a double holds exactly, so the truncating cast loses nothing.
std::int64_t CountOf(double value) {
  return static_cast<std::int64_t>(value * 10000);
}

class TotalsBlock : public testing::Test {
 protected:
  // The separator must be on the sheet before the block runs, as both the parsing of cells and the
  // text of the totals depend on it. The block moves row_ and lastRow_ itself, and the tests read
  // them afterwards.
  void Run(int layoutIndex, char separator) {
    sheet_.separator = separator;
    invoice::WriteTotalsBlock(sheet_, layoutIndex, row_, lastRow_, totals_,
                              [&](const std::string& text) { messages_.push_back(text); });
  }

  FakeWorksheet sheet_;
  // Both counters start at the row after the two complete invoices. The block advances them by
  // three, to 7: spacer in 5, labels in 6, totals in 7.
  int row_ = 4;
  int lastRow_ = 4;
  ColumnTotals totals_;
  std::vector<std::string> messages_;
};

TEST_F(TotalsBlock, AnalyticLayoutSumsColumns10To29IntoTheirAccumulators) {
  sheet_ = TwoInvoices(29, ',');
  Run(0, ',');

  EXPECT_EQ(row_, 7);
  EXPECT_EQ(lastRow_, 7);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(sheet_.WritesToRow(4).empty());
  EXPECT_EQ(sheet_.WritesToRow(5), (std::vector<Write>{{5, 9, ""}}));

  const std::vector<Write> labels = sheet_.WritesToRow(6);
  const std::vector<Write> totals = sheet_.WritesToRow(7);
  // The sizes are asserted, not merely expected, because the loop below indexes both vectors up to
  // 19.
  ASSERT_EQ(labels.size(), 20u);
  ASSERT_EQ(totals.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const int column = 10 + i;
    EXPECT_EQ(labels[i].column, column);
    EXPECT_EQ(totals[i], (Write{7, column, std::to_string(column) + ",50"}));
    EXPECT_TRUE(sheet_.numberCells.contains({7, column})) << "a total is a number";
    // Column and accumulator are paired by position: index 0 is column 10 with 10.5, index 19 is
    // column 29 with 29.5. Reordering kFields breaks this pairing.
    EXPECT_EQ((totals_.*kFields[i]).Count(), CountOf(column + 0.5)) << "field " << i;
  }
  EXPECT_EQ(labels[0].text, "Total Somado ICMS");
  EXPECT_EQ(labels[2].text,
            "Total Somado ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino");
  EXPECT_EQ(labels[5].text, "Total Somado Fundo de Combate à Pobreza (FCP)");
  EXPECT_EQ(labels[6].text, "Total Somado Base de Calculo do ICMS ST");
  EXPECT_EQ(labels[8].text, "Total Somado FCP Retido Por Substituição Tributária");
  EXPECT_EQ(labels[11].text, "Total Somado do Seguro");
  EXPECT_EQ(labels[13].text, "Total Somado do II");
  EXPECT_EQ(labels[19].text, "Total Somado de Totas NFs");
  // One spacer cell, 20 labels and 20 totals make 41 writes, so a stray write anywhere fails here.
  EXPECT_EQ(sheet_.writes.size(), 41u);
}

TEST_F(TotalsBlock, SyntheticLayoutWritesOnlyColumns10To23AndLeavesSixAccumulatorsZero) {
  // Non-zero values come first, so that a field that PZeraTotais forgets shows up as 123.
  for (auto field : kFields) {
    totals_.*field = Currency::FromCount(123);
  }
  totals_.PZeraTotais();
  for (auto field : kFields) {
    EXPECT_EQ((totals_.*field).Count(), 0);
  }
  sheet_ = TwoInvoices(23, '.');
  Run(1, '.');

  EXPECT_EQ(row_, 7);
  EXPECT_EQ(lastRow_, 7);
  EXPECT_EQ(sheet_.WritesToRow(5), (std::vector<Write>{{5, 9, ""}}));
  const std::vector<std::string> expectedLabels{
      "Total Somado ICMS",
      "Total Somado ICMS de Partilha para a UF do Destinatário",
      "Total Somado ICMS de Partilha para a UF do Remetente",
      "Total Somado Base de Calculo do ICMS ST",
      "Total Somado ICMS ST",
      "Total Somado Bruto dos Produtos ou Serviços",
      "Total Somado do Frete",
      "Total Somado do Desconto",
      "Total Somado do IPI",
      "Total Somado do IPI Devolvido",
      "Total Somado do PIS",
      "Total Somado do COFINS",
      "Total Somado de Outras Despesas Acessórias",
      "Total Somado de Totas NFs",
  };
  std::vector<Write> labels;
  std::vector<Write> totals;
  for (int i = 0; i < 14; ++i) {
    labels.push_back({6, 10 + i, expectedLabels[i]});
    totals.push_back({7, 10 + i, std::to_string(10 + i) + ".50"});
  }
  EXPECT_EQ(sheet_.WritesToRow(6), labels);
  EXPECT_EQ(sheet_.WritesToRow(7), totals);
  EXPECT_EQ(sheet_.writes.size(), 29u);

  // Field index -> the synthetic column it is summed from; the six others have no column.
  const std::array<int, 20> columnOfField{10, 0, 0,  11, 12, 0,  13, 14, 0,  15,
                                          16, 0, 17, 0,  18, 19, 20, 21, 22, 23};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // Field 3 is summed from column 11, so 11.5 gives 115000; field 1 has a 0 in the table and
    // must still be zero after the run.
    const std::int64_t expected = columnOfField[i] == 0 ? 0 : CountOf(columnOfField[i] + 0.5);
    EXPECT_EQ((totals_.*kFields[i]).Count(), expected) << "field " << i;
  }
}

TEST_F(TotalsBlock, ARunWithoutDataRowsSumsNothingAndStandsAtRows3To5) {
  // Neither last row leaves a data row to sum, whether it is 0 or equal to the current row 2.
  for (const int lastRowBefore : {0, 2}) {
    FakeWorksheet sheet;
    int row = 2;
    int lastRow = lastRowBefore;
    ColumnTotals totals;
    // Any message fails the test. FAIL returns from the lambda alone, so the checks below still
    // run.
    invoice::WriteTotalsBlock(sheet, 1, row, lastRow, totals, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(sheet.reads.empty()) << lastRowBefore;
    EXPECT_EQ(row, 5);
    EXPECT_EQ(lastRow, 5);
    // The block takes the rows that the row limit of a report leaves below its data.
    EXPECT_EQ(row, sheet::kFirstDataRow - 1 + sheet::kRowsBelowData);
    EXPECT_EQ(sheet.WritesToRow(3), (std::vector<Write>{{3, 9, ""}}));
    EXPECT_EQ(sheet.WritesToRow(4).size(), 14u);
    const std::vector<Write> totalsRow = sheet.WritesToRow(5);
    // Without this stop an empty row would let the loop below pass with nothing compared.
    ASSERT_EQ(totalsRow.size(), 14u);
    for (const Write& write : totalsRow) {
      EXPECT_EQ(write.text, "0,00") << write.column;
    }
  }
}

TEST_F(TotalsBlock, BadCellsAreReportedAndTheBlockIsStillWritten) {
  sheet_ = TwoInvoices(29, ',');
  sheet_.cells[{3, 10}] = "1.234,56";
  sheet_.cells[{2, 29}] = "";
  Run(0, ',');
  // With a comma as the separator, the comma in "1.234,56" turns into a point and leaves two
  // points, which is no number. The message quotes that altered text. The empty cell in column 29
  // yields no message.
  EXPECT_EQ(messages_, std::vector<std::string>{"Erro ao converter 1.234.56 para um número."});
  // A rejected or empty cell counts as nothing: column 10 keeps the 10 of row 2, and column 29
  // keeps the 0.5 of row 3.
  EXPECT_EQ(sheet_.cells.at({7, 10}), "10,00");
  EXPECT_EQ(sheet_.cells.at({7, 29}), "0,50");
}

TEST_F(TotalsBlock, AFailingReadEndsTheBlockBeforeAnyWrite) {
  sheet_ = TwoInvoices(29, ',');
  // This is the last data cell whether the block reads by rows or by columns, so a write made
  // before the sums were complete would be caught.
  sheet_.failingRead = FakeWorksheet::Cell{3, 29};
  EXPECT_THROW(Run(0, ','), base::Error);
  EXPECT_TRUE(sheet_.writes.empty());
}

TEST_F(TotalsBlock, AnUnknownLayoutTouchesNothing) {
  sheet_ = TwoInvoices(29, ',');
  for (const int layout : {3, -1}) {
    Run(layout, ',');
  }
  EXPECT_TRUE(sheet_.reads.empty());
  EXPECT_TRUE(sheet_.writes.empty());
  EXPECT_EQ(row_, 4);
  EXPECT_EQ(lastRow_, 4);
}

TEST(PTotalExcel, WritesTheSyntheticLabelsForAnyLayoutButTheAnalytic) {
  // Layout 7 gets the 14 synthetic labels here, whereas WriteTotalsBlock leaves the sheet alone
  // for a layout it does not know.
  for (const auto& [layout, count] : {std::pair{0, 20u}, std::pair{1, 14u}, std::pair{7, 14u}}) {
    FakeWorksheet sheet;
    invoice::PTotalExcel(sheet, layout, 9);
    ASSERT_EQ(sheet.writes.size(), count) << layout;
    EXPECT_EQ(sheet.WritesToRow(9).size(), count) << layout;
    EXPECT_EQ(sheet.writes.back().text, "Total Somado de Totas NFs");
    // The last label stands in column 29 for 20 labels and in column 23 for 14.
    EXPECT_EQ(sheet.writes.back().column, 10 + static_cast<int>(count) - 1);
  }
}

}  // namespace

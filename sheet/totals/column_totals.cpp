#include "sheet/totals/column_totals.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "sheet/report_layout.h"
#include "sheet/totals/totals_layouts.h"

namespace sheet {

namespace {

// The first money column: it gets no total, and the separator row marks it with an empty text.
constexpr int kSeparatorColumn = 9;

}  // namespace

void CalcularSomaColuna(Worksheet& Planilha, int Coluna, int LinhaInicial, int LinhaFinal,
                        Currency& Soma, const ShowMessage& showMessage) {
  Soma = Currency{};
  if (LinhaFinal < LinhaInicial) {
    return;
  }
  // Stops on the last row itself, so that a last row of INT_MAX cannot overflow the counter.
  for (int row = LinhaInicial;; ++row) {
    std::string ValorStr = Planilha.CellText(row, Coluna);
    if (!ValorStr.empty()) {
      // The worksheet returns numbers in the user's settings; a decimal comma becomes a point.
      std::replace(ValorStr.begin(), ValorStr.end(), ',', '.');
      const std::optional<double> ValorFloat = ParseCellNumber(ValorStr);
      // A sum that would leave the accumulator's range is reported like a text that is no
      // number: the user sees which cell was left out, and the other cells still count.
      if (!ValorFloat || !Soma.Add(*ValorFloat)) {
        showMessage("Erro ao converter " + ValorStr + " para um número.");
      }
    }
    if (row == LinhaFinal) {
      break;
    }
  }
}

void PTotalExcel(Worksheet& Planilha, int layoutIndex, int UltimaLinha) {
  const std::span<const SummedColumn> columns =
      layoutIndex == kAnalyticLayout ? AnalyticSummedColumns() : SyntheticSummedColumns();
  for (const SummedColumn& summed : columns) {
    Planilha.SetCell(UltimaLinha, summed.column, summed.label);
  }
}

void WriteTotalsBlock(Worksheet& Planilha, int layoutIndex, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const ShowMessage& showMessage) {
  std::span<const SummedColumn> columns;
  if (layoutIndex == kAnalyticLayout) {
    columns = AnalyticSummedColumns();
  } else if (layoutIndex == kSyntheticLayout) {
    columns = SyntheticSummedColumns();
  } else {
    return;
  }

  // Every sum is taken before the first write, so the block never reads its own rows.
  for (const SummedColumn& summed : columns) {
    CalcularSomaColuna(Planilha, summed.column, kFirstDataRow, UltimaLinha - 1,
                       totals.*summed.accumulator, showMessage);
  }

  ++Linha;
  UltimaLinha = Linha;
  Planilha.SetCell(UltimaLinha, kSeparatorColumn, "");

  ++Linha;
  UltimaLinha = Linha;
  PTotalExcel(Planilha, layoutIndex, UltimaLinha);

  ++Linha;
  UltimaLinha = Linha;
  for (const SummedColumn& summed : columns) {
    // A number, not a text, so that the user's own formulas over the report can use it.
    Planilha.SetCellNumber(UltimaLinha, summed.column, (totals.*summed.accumulator).Cents(),
                           NumberFormat::TwoDecimals);
  }
}

}  // namespace sheet

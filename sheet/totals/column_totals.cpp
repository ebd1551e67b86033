#include "sheet/totals/column_totals.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "sheet/report_layout.h"

namespace sheet {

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

void PTotalExcel(Worksheet& Planilha, std::span<const SummedColumn> columns, int UltimaLinha) {
  for (const SummedColumn& summed : columns) {
    Planilha.SetCell(UltimaLinha, summed.column, summed.label);
  }
}

namespace {

// The separator, labels and totals rows below the data rows, once every sum is taken.
void WriteBlockRows(Worksheet& Planilha, std::span<const SummedColumn> columns, int& Linha,
                    int& UltimaLinha) {
  ++Linha;
  UltimaLinha = Linha;
  Planilha.SetCell(UltimaLinha, columns.front().column - 1, "");

  ++Linha;
  UltimaLinha = Linha;
  PTotalExcel(Planilha, columns, UltimaLinha);

  ++Linha;
  UltimaLinha = Linha;
  for (const SummedColumn& summed : columns) {
    // A number, not a text, so that the user's own formulas over the report can use it.
    Planilha.SetCellNumber(UltimaLinha, summed.column, summed.sum->Cents(),
                           NumberFormat::ThousandsTwoDecimals);
  }
}

}  // namespace

void WriteTotalsBlock(Worksheet& Planilha, std::span<const SummedColumn> columns, int& Linha,
                      int& UltimaLinha, const ShowMessage& showMessage) {
  if (columns.empty()) {
    return;
  }

  // Every sum is taken before the first write, so the block never reads its own rows.
  for (const SummedColumn& summed : columns) {
    CalcularSomaColuna(Planilha, summed.column, kFirstDataRow, UltimaLinha - 1, *summed.sum,
                       showMessage);
  }
  WriteBlockRows(Planilha, columns, Linha, UltimaLinha);
}

void WriteTotalsBlock(Worksheet& Planilha, std::span<const SummedColumn> columns,
                      const EnteredValues& entered, int& Linha, int& UltimaLinha,
                      const ShowMessage& showMessage) {
  if (columns.empty()) {
    return;
  }

  for (std::size_t index = 0; index < columns.size(); ++index) {
    const SummedColumn& summed = columns[index];
    Currency& Soma = *summed.sum;
    Soma = Currency{};
    for (std::size_t row = 0; row < entered.Rows(); ++row) {
      if (!Soma.Add(entered.At(row, index))) {
        // Only a failing cell is read back, for the text that the message shows.
        std::string ValorStr =
            Planilha.CellText(kFirstDataRow + static_cast<int>(row), summed.column);
        std::replace(ValorStr.begin(), ValorStr.end(), ',', '.');
        showMessage("Erro ao converter " + ValorStr + " para um número.");
      }
    }
  }
  WriteBlockRows(Planilha, columns, Linha, UltimaLinha);
}

}  // namespace sheet

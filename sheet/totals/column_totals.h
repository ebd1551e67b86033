#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sheet/report_layout.h"
#include "sheet/server.h"
#include "sheet/sheet_limits.h"
#include "sheet/totals/currency.h"
#include "sheet/totals/entered_values.h"

namespace sheet {

// The rows that WriteTotalsBlock takes below the last data row: the row left empty after it, then
// the separator, labels and totals rows.
inline constexpr int kRowsBelowData = 4;

// The most data rows a worksheet holds between the header and the totals block.
inline constexpr int kMaxDataRows = kMaxRows - (kFirstDataRow - 1) - kRowsBelowData;

// The simple message dialog, as the totals need it.
using ShowMessage = std::function<void(const std::string& text)>;

// One summed column of a totals block: the column, the label written above its total and the
// accumulator that receives its sum.
struct SummedColumn {
  int column;
  std::string_view label;
  Currency* sum;
};

// Sets Soma to zero, then adds the cells of Coluna from LinhaInicial to LinhaFinal (inclusive)
// as the worksheet returns them, with every "," read as "."; nothing is read when LinhaFinal <
// LinhaInicial. Empty cells add nothing; a cell that does not parse, or whose addition would
// leave Soma's range, adds nothing and is reported through showMessage as "Erro ao converter "
// + its text with points + " para um número.". Errors of the worksheet propagate.
void CalcularSomaColuna(Worksheet& Planilha, int Coluna, int LinhaInicial, int LinhaFinal,
                        Currency& Soma, const ShowMessage& showMessage);

// Writes each column's label into row UltimaLinha; nothing for no columns.
void PTotalExcel(Worksheet& Planilha, std::span<const SummedColumn> columns, int UltimaLinha);

// The totals block below the data rows: sums rows 2 to UltimaLinha - 1 of every column into its
// accumulator, then writes the separator row (an empty text in the column before the first
// summed one), the labels row and the totals row, leaving Linha and UltimaLinha on the totals
// row. Each total is a number rounded to cents (halves away from zero) shown with a thousands
// separator and two decimals.
// No columns write nothing and move nothing.
void WriteTotalsBlock(Worksheet& Planilha, std::span<const SummedColumn> columns, int& Linha,
                      int& UltimaLinha, const ShowMessage& showMessage);

// WriteTotalsBlock over the values entered for the data rows instead of the cells read back:
// the same sums and the same messages, in the same order (column by column, row by row), for
// cells that hold what entered says; a cell that fails is read back for its text alone.
void WriteTotalsBlock(Worksheet& Planilha, std::span<const SummedColumn> columns,
                      const EnteredValues& entered, int& Linha, int& UltimaLinha,
                      const ShowMessage& showMessage);

}  // namespace sheet

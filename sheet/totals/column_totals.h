#pragma once

#include <functional>
#include <string>

#include "sheet/report_layout.h"
#include "sheet/server.h"
#include "sheet/sheet_limits.h"
#include "sheet/totals/column_accumulators.h"
#include "sheet/totals/currency.h"

namespace sheet {

// The rows that WriteTotalsBlock takes below the last data row: the row left empty after it, then
// the separator, labels and totals rows.
inline constexpr int kRowsBelowData = 4;

// The most data rows a worksheet holds between the header and the totals block.
inline constexpr int kMaxDataRows = kMaxRows - (kFirstDataRow - 1) - kRowsBelowData;

// The simple message dialog, as the totals need it.
using ShowMessage = std::function<void(const std::string& text)>;

// Sets Soma to zero, then adds the cells of Coluna from LinhaInicial to LinhaFinal (inclusive)
// as the worksheet returns them, with every "," read as "."; nothing is read when LinhaFinal <
// LinhaInicial. Empty cells add nothing; a cell that does not parse, or whose addition would
// leave Soma's range, adds nothing and is reported through showMessage as "Erro ao converter "
// + its text with points + " para um número.". Errors of the worksheet propagate.
void CalcularSomaColuna(Worksheet& Planilha, int Coluna, int LinhaInicial, int LinhaFinal,
                        Currency& Soma, const ShowMessage& showMessage);

// Writes the labels row of the layout (0 analytic, anything else synthetic) into row UltimaLinha.
void PTotalExcel(Worksheet& Planilha, int layoutIndex, int UltimaLinha);

// The totals block below the data rows: sums rows 2 to UltimaLinha - 1 of every summed column
// of the layout (0 or 1; any other index writes nothing), then writes the separator, labels and
// totals rows, leaving Linha and UltimaLinha on the totals row. Each total is a number rounded to
// cents (halves away from zero) and shown with two decimals.
void WriteTotalsBlock(Worksheet& Planilha, int layoutIndex, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const ShowMessage& showMessage);

}  // namespace sheet

#pragma once

#include <vector>

#include "invoice/column_accumulators.h"
#include "sheet/server.h"
#include "sheet/totals/column_totals.h"

namespace invoice {

// The totalled columns of the layout in ascending order, each with its label and its accumulator
// in totals; none for a layout without totals or an unknown index.
std::vector<sheet::SummedColumn> SummedColumns(int layoutIndex, ColumnTotals& totals);

// Writes the labels row of the layout into row UltimaLinha; any index but a known layout's
// writes the synthetic labels.
void PTotalExcel(sheet::Worksheet& Planilha, int layoutIndex, int UltimaLinha);

// The totals block of the layout below the data rows (see sheet::WriteTotalsBlock); an unknown
// index writes nothing and moves nothing.
void WriteTotalsBlock(sheet::Worksheet& Planilha, int layoutIndex, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const sheet::ShowMessage& showMessage);

// The same block summed from the values entered for the data rows (see the sheet::
// WriteTotalsBlock that takes them).
void WriteTotalsBlock(sheet::Worksheet& Planilha, int layoutIndex,
                      const sheet::EnteredValues& entered, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const sheet::ShowMessage& showMessage);

}  // namespace invoice

/*
 * Picks the totalled columns out of a layout's column table and hands them to the sheet-level
 * totals functions, which do the writing.
 */
#include "invoice/report_totals.h"

#include "invoice/report_columns.h"

namespace invoice {

std::vector<sheet::SummedColumn> SummedColumns(int layoutIndex, ColumnTotals& totals) {
  std::vector<sheet::SummedColumn> summed;
  for (const ReportColumn& column : ReportColumns(layoutIndex)) {
    if (column.accumulator != nullptr) {
      // The entry points into totals, so the caller's object must outlive the returned list.
      summed.push_back({column.column, column.totalLabel, &(totals.*column.accumulator)});
    }
  }
  return summed;
}

void PTotalExcel(sheet::Worksheet& Planilha, int layoutIndex, int UltimaLinha) {
  // The labels need no sums, so the accumulators belong to a throwaway object. An index without
  // columns, such as 3, falls back to the synthetic layout here, whereas WriteTotalsBlock passes
  // on an empty list for it.
  ColumnTotals unused;
  const int known = ReportColumns(layoutIndex).empty() ? kSyntheticLayout : layoutIndex;
  sheet::PTotalExcel(Planilha, SummedColumns(known, unused), UltimaLinha);
}

void WriteTotalsBlock(sheet::Worksheet& Planilha, int layoutIndex, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const sheet::ShowMessage& showMessage) {
  sheet::WriteTotalsBlock(Planilha, SummedColumns(layoutIndex, totals), Linha, UltimaLinha,
                          showMessage);
}

void WriteTotalsBlock(sheet::Worksheet& Planilha, int layoutIndex,
                      const sheet::EnteredValues& entered, int& Linha, int& UltimaLinha,
                      ColumnTotals& totals, const sheet::ShowMessage& showMessage) {
  sheet::WriteTotalsBlock(Planilha, SummedColumns(layoutIndex, totals), entered, Linha, UltimaLinha,
                          showMessage);
}

}  // namespace invoice

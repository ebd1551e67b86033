#include "invoice/report_format.h"

#include <algorithm>
#include <span>

#include "invoice/report_columns.h"
#include "sheet/report_layout.h"

namespace invoice {

void FormatReport(sheet::Worksheet& Planilha, int layoutIndex, int lastDataRow) {
  const std::span<const ReportColumn> columns = ReportColumns(layoutIndex);
  if (columns.empty()) {
    return;
  }
  Planilha.SetRowBold(sheet::kHeaderRow, true);
  Planilha.FreezePanes(sheet::kHeaderRow, 0);
  // The totals block stays outside the filter: sorting it among the rows would scramble it.
  Planilha.SetAutoFilter(sheet::kHeaderRow, columns.front().column,
                         std::max(lastDataRow, sheet::kHeaderRow), columns.back().column);
  Planilha.SetPageSetup({.landscape = true, .fitToPagesWide = 1, .titleRows = sheet::kHeaderRow});
}

}  // namespace invoice

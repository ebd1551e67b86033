#pragma once

#include <string>
#include <vector>

#include "app/core/main_view.h"
#include "app/core/run_view.h"
#include "invoice/invoice_processor.h"
#include "invoice/report_sheet.h"
#include "sheet/column_totals.h"
#include "sheet/number_settings.h"
#include "sheet/server.h"

namespace app {

// What one run did, for callers that report it (the batch command's exit status).
struct RunOutcome {
  int filesListed = 0;
  int rowsWritten = 0;
  bool saved = false;
};

// The extraction run and the state it keeps between runs (document object, report workbook, row
// counters, column accumulators), owned by the main window for as long as it lives.
class ExtractionRun {
 public:
  // A run started from the main window.
  ExtractionRun(MainView& window, sheet::ApplicationFactory createApplication,
                sheet::NumberSettings settings);
  // A run with no window (the batch command): no controls to set, nothing opened.
  ExtractionRun(RunView& view, sheet::ApplicationFactory createApplication,
                sheet::NumberSettings settings);

  // The click of the extract button: checks the paths, lists the folder, processes every file,
  // writes the totals, saves, offers to open the report, and always resets the window. Every
  // message goes through the view; nothing escapes.
  RunOutcome btnExtrairClick();

  // The report's workbook and row counters.
  const invoice::ReportSheet& Report() const { return report_; }
  // The per-invoice processing, with the document object.
  const invoice::InvoiceProcessor& Processor() const { return processor_; }

 private:
  ExtractionRun(RunView& view, WindowView* window, sheet::ApplicationFactory createApplication,
                sheet::NumberSettings settings);
  RunOutcome Run();
  void ProcessFiles(const std::vector<std::string>& Linhas, RunOutcome& outcome);
  void WriteTotals();
  void SaveReport(const std::vector<std::string>& Linhas, RunOutcome& outcome);
  void CloseRun();

  RunView& view_;
  WindowView* window_;
  sheet::NumberSettings settings_;
  invoice::ReportSheet report_;
  invoice::InvoiceProcessor processor_;
  sheet::ColumnTotals totals_;
};

}  // namespace app

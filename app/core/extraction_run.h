#pragma once

#include <string>
#include <vector>

#include "app/core/main_view.h"
#include "invoice/invoice_processor.h"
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

// The extraction run and the state it keeps between runs (document object, spreadsheet handles,
// row counters, column accumulators), owned by the main window for as long as it lives.
class ExtractionRun {
 public:
  ExtractionRun(MainView& view, sheet::ApplicationFactory createApplication,
                sheet::NumberSettings settings);

  // The click of the extract button: checks the paths, lists the folder, processes every file,
  // writes the totals, saves, offers to open the report, and always resets the window. Every
  // message goes through the view; nothing escapes.
  RunOutcome btnExtrairClick();

  invoice::InvoiceProcessor Processador;
  sheet::ColumnTotals Totais;

 private:
  RunOutcome Run();
  void ProcessFiles(const std::vector<std::string>& Linhas, RunOutcome& outcome);
  void WriteTotals();
  void SaveReport(const std::vector<std::string>& Linhas, RunOutcome& outcome);
  void CloseRun();

  MainView& view_;
  sheet::NumberSettings settings_;
};

}  // namespace app

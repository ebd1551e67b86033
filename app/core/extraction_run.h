#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/file_ledger.h"
#include "app/core/main_view.h"
#include "app/core/parse_workers.h"
#include "app/core/path_choosers.h"
#include "app/core/run_files.h"
#include "app/core/run_outcome.h"
#include "app/core/run_view.h"
#include "invoice/column_accumulators.h"
#include "invoice/invoice_processor.h"
#include "invoice/invoice_reader.h"
#include "invoice/report_sheet.h"
#include "sheet/server.h"
#include "sheet/totals/column_totals.h"

namespace app {

// The most invoice files one report holds: one data row each.
inline constexpr int kMaxInvoiceFiles = sheet::kMaxDataRows;

// The extraction run and the state it keeps between runs (document object, row counters, column
// accumulators), owned by the main window for as long as it lives. No workbook outlives a run.
// Every decision of what the user is told is the run's: it composes the notices (see notices.h)
// from what each file gave, and its views only show them.
class ExtractionRun {
 public:
  // A run started from the main window; clock gives the moment that names a report chosen anew
  // after a failed save. A report path that is not absolute is refused, and the save dialog
  // offered instead.
  ExtractionRun(MainView& window, sheet::ApplicationFactory createApplication,
                std::function<std::tm()> clock = LocalNow);
  // A run with no window (the batch command): no controls to set, nothing chosen or opened; a
  // relative report path is the working folder's.
  ExtractionRun(RunView& view, sheet::ApplicationFactory createApplication);

  // The click of the extract button: checks the paths (a report path without an extension gets
  // ".xlsx"), lists the folder (walks it, its subfolders and ZIP archives included, when the view
  // asks for them), processes every file, answering the view's events between files, takes out
  // the rows of invoices that any file cancelled, writes the totals and the files sheet, saves,
  // reports the outcome, offers to open the report, and always resets the window. A close request
  // answered Yes stops the run with nothing saved. Every notice goes through the view; nothing
  // escapes.
  RunOutcome btnExtrairClick();

  // True while btnExtrairClick runs: the window's choosers open nothing meanwhile.
  bool Running() const { return running_; }

  // A window's close request: during a run it is noted, put to the user at the next pause between
  // files, and true is returned (the window stays); false when no run is on.
  bool DeferClose();

  // The worker threads that parse files ahead of the run's thread, from the next run on; by
  // default as ParseWorkers::WorkerCount gives, 0 for every file parsed on the run's thread. The
  // report and every notice are the same whatever the count.
  void SetParseWorkers(int count) { parseWorkers_ = count; }

  // The report's workbook and row counters.
  const invoice::ReportSheet& Report() const { return report_; }

 private:
  ExtractionRun(RunView& view, WindowView& window, sheet::ApplicationFactory createApplication,
                std::function<std::tm()> clock, bool relativeReportPathRefused);
  void Run(RunOutcome& outcome);
  std::optional<std::string> ReportPathOfTheRun();
  void ProcessFiles(const std::vector<RunFile>& Linhas, RunOutcome& outcome);
  bool StopRequested(bool due);
  void LeaveOutCancelled(RunOutcome& outcome);
  void WriteTotals(RunOutcome& outcome);
  void FinishFilesSheet();
  void SaveReport(std::string reportPath, const std::vector<RunFile>& Linhas, RunOutcome& outcome);
  void OfferToOpen(const std::string& reportPath);
  void CloseRun();

  RunView& view_;
  WindowView& window_;
  std::function<std::tm()> clock_;
  // A window's relative path would save wherever the program was started from, unseen.
  bool relativeReportPathRefused_;
  // When the view is next due to answer its events during the file loop.
  std::chrono::steady_clock::time_point eventsDue_;
  int parseWorkers_ = ParseWorkers::WorkerCount();
  bool running_ = false;
  bool closeRequested_ = false;
  invoice::InvoiceReader reader_;
  invoice::ReportSheet report_;
  invoice::InvoiceProcessor processor_;
  invoice::ColumnTotals totals_;
  FileLedger ledger_;
};

}  // namespace app

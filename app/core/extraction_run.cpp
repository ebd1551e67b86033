#include "app/core/extraction_run.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/files_sheet.h"
#include "app/core/folder_listing.h"
#include "app/core/folder_state.h"
#include "app/core/notices.h"
#include "app/core/parse_workers.h"
#include "app/core/path_choosers.h"
#include "app/core/report_target.h"
#include "base/error.h"
#include "base/path_names.h"

namespace app {

ExtractionRun::ExtractionRun(MainView& window, sheet::ApplicationFactory createApplication,
                             std::function<std::tm()> clock)
    : ExtractionRun(window, window, std::move(createApplication), std::move(clock), true) {}

ExtractionRun::ExtractionRun(RunView& view, sheet::ApplicationFactory createApplication)
    : ExtractionRun(view, NoWindow(), std::move(createApplication), LocalNow, false) {}

ExtractionRun::ExtractionRun(RunView& view, WindowView& window,
                             sheet::ApplicationFactory createApplication,
                             std::function<std::tm()> clock, bool relativeReportPathRefused)
    : view_(view),
      window_(window),
      clock_(std::move(clock)),
      relativeReportPathRefused_(relativeReportPathRefused),
      report_(std::move(createApplication)),
      processor_(report_, reader_) {}

RunOutcome ExtractionRun::btnExtrairClick() {
  running_ = true;
  closeRequested_ = false;
  // Filled as the run goes, so that an error after the save still reports the saved report.
  RunOutcome outcome;
  std::exception_ptr escaped;
  try {
    Run(outcome);
  } catch (...) {
    escaped = std::current_exception();
  }
  CloseRun();
  if (escaped) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& error) {
      view_.Notify(notices::Failure(error.what()));
    } catch (...) {
      view_.Notify(notices::UnknownFailure());
    }
  }
  running_ = false;
  return outcome;
}

bool ExtractionRun::DeferClose() {
  closeRequested_ = running_;
  return running_;
}

void ExtractionRun::Run(RunOutcome& outcome) {
  // Every run builds a workbook of its own from row 2.
  report_.Discard();
  processor_.StartRun();
  ledger_.Clear();
  if (view_.CaminhoExcel().empty()) {
    view_.Notify(notices::ReportPathMissing());
    return;
  }
  if (view_.CaminhoXML().empty()) {
    view_.Notify(notices::FolderPathMissing());
    return;
  }
  const std::optional<std::string> reportPath = ReportPathOfTheRun();
  if (!reportPath) {
    return;
  }
  window_.PHabilitaCampos(false);
  view_.SetProgressVisible(true);
  view_.SetProgressPosition(0);
  view_.SetProgressMaximum(0);
  const std::vector<RunFile> Linhas = view_.IncludeSubfolders()
                                          ? WalkFolderFiles(view_.CaminhoXML(), *reportPath)
                                          : ListFolderFiles(view_.CaminhoXML());
  if (Linhas.empty()) {
    view_.Notify(EmptyListingNotice(view_.CaminhoXML()));
    return;
  }
  // Refused before any file is read: the rows would run out only at the totals, after the work.
  if (Linhas.size() > static_cast<std::size_t>(kMaxInvoiceFiles)) {
    view_.Notify(notices::TooManyFiles(Linhas.size(), kMaxInvoiceFiles));
    return;
  }
  ProcessFiles(Linhas, outcome);
  if (outcome.stopped) {
    return;
  }
  LeaveOutCancelled(outcome);
  if (outcome.rowsWritten == 0) {
    // A report of a header and zero totals would pass for an export; nothing is saved.
    view_.Notify(notices::Outcome(outcome));
    return;
  }
  WriteTotals(outcome);
  FinishFilesSheet();
  SaveReport(*reportPath, Linhas, outcome);
}

std::optional<std::string> ExtractionRun::ReportPathOfTheRun() {
  std::string reportPath = view_.CaminhoExcel();
  while (relativeReportPathRefused_ && !base::IsAbsolute(reportPath)) {
    view_.Notify(notices::ReportPathNotAbsolute(reportPath));
    const std::optional<std::string> chosen =
        window_.ChooseSaveFile(ReportSaveDialogOptions(clock_()));
    if (!chosen) {
      return std::nullopt;
    }
    reportPath = *chosen;
  }
  // A device, a read-only report and the like are refused before the work, not after it; what
  // stands at the path as typed is refused before an extension sends the report beside it.
  std::string withExtension = WithReportExtension(reportPath);
  for (const std::string* path : {&reportPath, &withExtension}) {
    if (const std::optional<std::string> problem = ReportTargetProblem(*path)) {
      throw base::Error(*problem);
    }
    if (withExtension == reportPath) {
      break;
    }
  }
  return withExtension;
}

void ExtractionRun::ProcessFiles(const std::vector<RunFile>& Linhas, RunOutcome& outcome) {
  const int TotalFiles = static_cast<int>(Linhas.size());
  outcome.filesListed = TotalFiles;
  view_.SetProgressMaximum(TotalFiles);
  totals_.PZeraTotais();
  bool fileErrorsHidden = false;
  eventsDue_ = std::chrono::steady_clock::now();
  // Joined by its destructor on every way out of the loop: no worker outlives the run.
  ParseWorkers workers(Linhas, view_.LayoutIndex(), parseWorkers_, reader_);
  // A close request made while waiting is kept by the run, and put to the user at the file's turn.
  const auto answerEvents = [this] { view_.AnswerPendingEvents(); };
  for (int i = 1; i <= TotalFiles; ++i) {
    view_.SetProgressPosition(i);
    const RunFile& entry = Linhas[static_cast<std::size_t>(i - 1)];
    const invoice::FileOutcome file =
        processor_.Enter(workers.Take(static_cast<std::size_t>(i - 1), answerEvents), entry.name,
                         view_.LayoutIndex());
    std::optional<std::string> refusal = file.refusal;
    if (!refusal && file.description.kind == invoice::DocumentKind::kSummary) {
      refusal = notices::SummaryReason();
    } else if (!refusal && file.copyDiffers) {
      refusal = notices::CopyDiffers(file.description.accessKey, file.copyOf, entry.name);
    }
    if (file.written && !ledger_.Writing()) {
      // The files sheet takes each file's row as it comes, once there is a workbook to hold it.
      ledger_.StartWriting(report_.AddWorksheet(kFilesSheetName));
    }
    ledger_.Record(entry.name, file, refusal);
    if (file.written) {
      // Each row moves the bar one step further than its file's place.
      view_.SetProgressPosition(i + 1);
      ++outcome.rowsWritten;
    } else if (refusal) {
      const std::string shownPath = ShownPath(entry);
      outcome.refused.push_back({shownPath, *refusal, entry.name});
      if (!fileErrorsHidden) {
        fileErrorsHidden =
            view_.Notify(notices::FileRefused(shownPath, *refusal, entry.name)).optedOut;
      }
    }
    // After the last file too, so that a request made during it is asked before the save.
    if (StopRequested(i == TotalFiles)) {
      outcome.stopped = true;
      return;
    }
  }
}

bool ExtractionRun::StopRequested(bool due) {
  // Often enough for the system to see the window respond, seldom enough to cost a large folder
  // nothing.
  constexpr std::chrono::milliseconds kEventsInterval{30};
  const auto now = std::chrono::steady_clock::now();
  if (!due && !closeRequested_ && now < eventsDue_) {
    return false;
  }
  eventsDue_ = now + kEventsInterval;
  view_.AnswerPendingEvents();
  return std::exchange(closeRequested_, false) &&
         view_.Notify(notices::StopRunQuestion()).button == NoticeButton::Yes;
}

void ExtractionRun::LeaveOutCancelled(RunOutcome& outcome) {
  // Cancellations may come after their invoice in the folder, so rows go only once all is read.
  const std::vector<int> rows =
      ledger_.TakeCancelledRows([this](const std::string& key) { return processor_.RowOf(key); });
  if (!rows.empty()) {
    report_.RemoveRows(rows);
    outcome.rowsWritten -= static_cast<int>(rows.size());
  }
  outcome.cancelled = static_cast<int>(ledger_.Count(FileSituation::kCancelled));
  outcome.denied = static_cast<int>(ledger_.Count(FileSituation::kDenied));
  outcome.copies = static_cast<int>(ledger_.Count(FileSituation::kCopy));
  outcome.otherDocuments = static_cast<int>(ledger_.Count(FileSituation::kOtherDocument) +
                                            ledger_.Count(FileSituation::kCancellation));
}

void ExtractionRun::WriteTotals(RunOutcome& outcome) {
  report_.WriteTotals(view_.LayoutIndex(), totals_, [this, &outcome](const std::string& text) {
    outcome.totalsLeftOut = true;
    view_.Notify(notices::Message(text));
  });
}

void ExtractionRun::FinishFilesSheet() {
  ledger_.FinishWriting();
}

void ExtractionRun::SaveReport(std::string reportPath, const std::vector<RunFile>& Linhas,
                               RunOutcome& outcome) {
  // The files read from disk: an archive's members share its path, which is asked once.
  std::vector<std::string> filesRead;
  for (const RunFile& file : Linhas) {
    if (filesRead.empty() || filesRead.back() != file.path) {
      filesRead.push_back(file.path);
    }
  }
  for (;;) {
    try {
      // Saving over one of the run's files would destroy the very file it was made from.
      if (IsOneOfTheFiles(reportPath, filesRead)) {
        throw base::Error(
            notices::ReportPathRefusal(reportPath, "esse caminho é um dos arquivos XML lidos"));
      }
      report_.SaveAndQuit(reportPath);
      break;
    } catch (const std::exception& error) {
      // The work of the run is still in memory: the user may save it elsewhere, and a workbook
      // left over would only mix into the next run's report.
      view_.Notify(notices::Failure(error.what()));
      const std::optional<std::string> chosen =
          window_.ChooseSaveFile(ReportSaveDialogOptions(clock_()));
      if (!chosen) {
        report_.Discard();
        return;
      }
      reportPath = WithReportExtension(*chosen);
    }
  }
  outcome.saved = true;
  // A command's relative path is the working folder's; the end says which folder that was.
  outcome.reportPath = base::AbsoluteOf(reportPath);
  view_.Notify(notices::Outcome(outcome));
  OfferToOpen(outcome.reportPath);
  view_.SetProgressPosition(0);
}

void ExtractionRun::OfferToOpen(const std::string& reportPath) {
  if (view_.Notify(notices::OfferToOpen()).button != NoticeButton::Yes) {
    return;
  }
  if (!window_.OpenWithShell(reportPath)) {
    view_.Notify(notices::OpenFailed(reportPath));
  }
}

void ExtractionRun::CloseRun() {
  report_.Discard();
  view_.PLimpaCampos();
  window_.PHabilitaCampos(true);
  view_.SetProgressVisible(false);
}

}  // namespace app

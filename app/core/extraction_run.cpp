#include "app/core/extraction_run.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/folder_listing.h"
#include "app/core/path_choosers.h"
#include "app/core/report_target.h"
#include "base/error.h"
#include "base/path_names.h"

namespace app {
namespace {

const char* const kAlerta = "Alerta";
const char* const kConfirme = "Confirme";

// "1 nota exportada", "2 notas exportadas".
std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A reason on one line of the details, whatever line breaks the error's message holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') {
      c = ' ';
    }
  }
  return text;
}

std::string RefusedDetails(const std::vector<invoice::RefusedFile>& refused) {
  std::string details;
  for (const invoice::RefusedFile& file : refused) {
    details += base::FileNameOf(file.path) + ": " + OneLine(file.reason);
    details += '\n';
  }
  return details;
}

}  // namespace

ExtractionRun::ExtractionRun(MainView& window, sheet::ApplicationFactory createApplication,
                             std::function<std::tm()> clock)
    : ExtractionRun(window, &window, std::move(createApplication), std::move(clock)) {}

ExtractionRun::ExtractionRun(RunView& view, sheet::ApplicationFactory createApplication)
    : ExtractionRun(view, nullptr, std::move(createApplication), LocalNow) {}

ExtractionRun::ExtractionRun(RunView& view, WindowView* window,
                             sheet::ApplicationFactory createApplication,
                             std::function<std::tm()> clock)
    : view_(view),
      window_(window),
      clock_(std::move(clock)),
      report_(std::move(createApplication)),
      processor_(report_, view) {}

RunOutcome ExtractionRun::btnExtrairClick() {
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
      view_.ShowError(error.what());
    } catch (...) {
      view_.ShowError("Erro desconhecido.");
    }
  }
  return outcome;
}

void ExtractionRun::Run(RunOutcome& outcome) {
  // Every run builds a workbook of its own from row 2.
  report_.Discard();
  processor_.StartRun();
  if (view_.CaminhoExcel().empty()) {
    view_.MessageBox("Por favor selecione os caminhos corretamente", kAlerta,
                     invoice::BoxKind::InformationOk);
    return;
  }
  if (view_.CaminhoXML().empty()) {
    view_.MessageBox("Por favor, selecione um caminho válido para o arquivo XML.", kAlerta,
                     invoice::BoxKind::InformationOk);
    return;
  }
  // A device, a read-only report and the like are refused before the work, not after it.
  if (const std::optional<std::string> problem = ReportTargetProblem(view_.CaminhoExcel())) {
    throw base::Error(*problem);
  }
  if (window_ != nullptr) {
    window_->PHabilitaCampos(false);
  }
  view_.SetProgressVisible(true);
  view_.SetProgressPosition(0);
  view_.SetProgressMaximum(0);
  const std::vector<std::string> Linhas = ListInvoiceFiles(view_.CaminhoXML());
  if (Linhas.empty()) {
    view_.MessageBox("Nenhum arquivo XML encontrado no diretório.", kAlerta,
                     invoice::BoxKind::InformationOk);
    return;
  }
  // Refused before any file is read: the rows would run out only at the totals, after the work.
  if (Linhas.size() > static_cast<std::size_t>(kMaxInvoiceFiles)) {
    view_.MessageBox("A pasta tem " + std::to_string(Linhas.size()) +
                         " arquivos XML, mais do que um relatório comporta (no máximo " +
                         std::to_string(kMaxInvoiceFiles) + ").",
                     kAlerta, invoice::BoxKind::InformationOk);
    return;
  }
  ProcessFiles(Linhas, outcome);
  if (outcome.rowsWritten == 0) {
    // A report of a header and zero totals would pass for an export; nothing is saved.
    ReportOutcome(outcome);
    return;
  }
  WriteTotals();
  SaveReport(Linhas, outcome);
}

void ExtractionRun::ProcessFiles(const std::vector<std::string>& Linhas, RunOutcome& outcome) {
  const int TotalFiles = static_cast<int>(Linhas.size());
  outcome.filesListed = TotalFiles;
  view_.SetProgressMaximum(TotalFiles);
  totals_.PZeraTotais();
  for (int i = 1; i <= TotalFiles; ++i) {
    view_.SetProgressPosition(i);
    if (processor_.PProcessarXML(Linhas[static_cast<std::size_t>(i - 1)])) {
      ++outcome.rowsWritten;
    }
  }
}

void ExtractionRun::WriteTotals() {
  report_.WriteTotals(view_.LayoutIndex(), totals_,
                      [this](const std::string& text) { view_.ShowMessage(text); });
}

void ExtractionRun::SaveReport(const std::vector<std::string>& Linhas, RunOutcome& outcome) {
  std::string reportPath = view_.CaminhoExcel();
  for (;;) {
    try {
      // Saving over one of the run's invoices would destroy the very file it was made from.
      if (IsOneOfTheFiles(reportPath, Linhas)) {
        throw base::Error("O relatório não pode ser gravado em \"" + reportPath +
                           "\": esse caminho é um dos arquivos XML lidos.");
      }
      report_.SaveAndQuit(reportPath);
      break;
    } catch (const std::exception& error) {
      // The work of the run is still in memory: the user may save it elsewhere, and a workbook
      // left over would only mix into the next run's report.
      if (window_ == nullptr) {
        view_.ShowError(error.what());
        report_.Discard();
        return;
      }
      view_.ShowError(error.what());
      const std::optional<std::string> chosen =
          window_->ChooseSaveFile(ReportSaveDialogOptions(clock_()));
      if (!chosen) {
        report_.Discard();
        return;
      }
      reportPath = *chosen;
    }
  }
  outcome.saved = true;
  outcome.reportPath = reportPath;
  ReportOutcome(outcome);
  OfferToOpen(reportPath);
  view_.SetProgressPosition(0);
}

void ExtractionRun::ReportOutcome(const RunOutcome& outcome) {
  const std::vector<invoice::RefusedFile>& refused = processor_.Refused();
  if (outcome.rowsWritten == 0) {
    view_.ShowRunSummary("Nenhuma nota foi exportada: o relatório não foi gravado.",
                         RefusedDetails(refused));
  } else if (refused.empty()) {
    view_.MessageBox("Dados exportados para Excel com sucesso!", kAlerta,
                     invoice::BoxKind::InformationOk);
  } else {
    view_.ShowRunSummary(
        "Dados exportados para Excel: " +
            Counted(outcome.rowsWritten, "nota exportada", "notas exportadas") + ", " +
            Counted(static_cast<int>(refused.size()), "arquivo recusado", "arquivos recusados") +
            ".",
        RefusedDetails(refused));
  }
}

void ExtractionRun::OfferToOpen(const std::string& reportPath) {
  if (view_.MessageBox("Você deseja abrir o Arquivo Excel agora?", kConfirme,
                       invoice::BoxKind::QuestionYesNo) != invoice::BoxAnswer::Yes ||
      window_ == nullptr) {
    return;
  }
  if (!window_->OpenWithShell(reportPath)) {
    view_.MessageBox("Não foi possível abrir o relatório \"" + reportPath +
                         "\": nenhum programa do sistema abriu o arquivo. Ele está gravado e "
                         "pode ser aberto pela planilha de sua preferência.",
                     kAlerta, invoice::BoxKind::InformationOk);
  }
}

void ExtractionRun::CloseRun() {
  report_.Discard();
  view_.PLimpaCampos();
  if (window_ != nullptr) {
    window_->PHabilitaCampos(true);
  }
  view_.SetProgressVisible(false);
}

}  // namespace app

#include "app/core/extraction_run.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/core/folder_listing.h"
#include "app/core/report_target.h"
#include "sheet/erro.h"

namespace app {
namespace {

const char* const kAlerta = "Alerta";
const char* const kConfirme = "Confirme";

}  // namespace

ExtractionRun::ExtractionRun(MainView& window, sheet::ApplicationFactory createApplication,
                             sheet::NumberSettings settings)
    : ExtractionRun(window, &window, std::move(createApplication), settings) {}

ExtractionRun::ExtractionRun(RunView& view, sheet::ApplicationFactory createApplication,
                             sheet::NumberSettings settings)
    : ExtractionRun(view, nullptr, std::move(createApplication), settings) {}

ExtractionRun::ExtractionRun(RunView& view, WindowView* window,
                             sheet::ApplicationFactory createApplication,
                             sheet::NumberSettings settings)
    : view_(view),
      window_(window),
      settings_(settings),
      report_(std::move(createApplication)),
      processor_(report_, view) {}

RunOutcome ExtractionRun::btnExtrairClick() {
  RunOutcome outcome;
  std::exception_ptr escaped;
  try {
    outcome = Run();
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

RunOutcome ExtractionRun::Run() {
  RunOutcome outcome;
  std::vector<std::string> Linhas;
  if (view_.CaminhoExcel().empty()) {
    view_.MessageBox("Por favor selecione os caminhos corretamente", kAlerta,
                     invoice::BoxKind::InformationOk);
  } else if (view_.CaminhoXML().empty()) {
    view_.MessageBox("Por favor, selecione um caminho válido para o arquivo XML.", kAlerta,
                     invoice::BoxKind::InformationOk);
  } else {
    if (window_ != nullptr) {
      window_->PHabilitaCampos(false);
    }
    view_.SetProgressVisible(true);
    view_.SetProgressPosition(0);
    view_.SetProgressMaximum(0);
    Linhas = ListInvoiceFiles(view_.CaminhoXML());
    if (Linhas.empty()) {
      view_.MessageBox("Nenhum arquivo XML encontrado no diretório.", kAlerta,
                       invoice::BoxKind::InformationOk);
    } else {
      ProcessFiles(Linhas, outcome);
      WriteTotals();
    }
  }
  SaveReport(Linhas, outcome);
  return outcome;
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
  // Without an attached application there is no worksheet of this run to total: the handle may
  // be empty, or name the worksheet of an application that an earlier run told to quit.
  if (!report_.Attached()) {
    return;
  }
  report_.WriteTotals(view_.LayoutIndex(), totals_, settings_,
                      [this](const std::string& text) { view_.ShowMessage(text); });
}

void ExtractionRun::SaveReport(const std::vector<std::string>& Linhas, RunOutcome& outcome) {
  if (!report_.Attached()) {
    return;
  }
  const std::string reportPath = view_.CaminhoExcel();
  // Saving over one of the run's invoices would destroy the very file it was made from.
  if (IsOneOfTheFiles(reportPath, Linhas)) {
    throw sheet::Erro("O relatório não pode ser gravado em \"" + reportPath +
                      "\": esse caminho é um dos arquivos XML lidos.");
  }
  report_.SaveAndQuit(reportPath);
  outcome.saved = true;
  view_.MessageBox("Dados exportados para Excel com sucesso!", kAlerta, invoice::BoxKind::InformationOk);
  if (view_.MessageBox("Você deseja abrir o Arquivo Excel agora?", kConfirme,
                       invoice::BoxKind::QuestionYesNo) == invoice::BoxAnswer::Yes &&
      window_ != nullptr) {
    window_->OpenWithShell(view_.CaminhoExcel());
  }
  view_.SetProgressPosition(0);
}

void ExtractionRun::CloseRun() {
  view_.PLimpaCampos();
  if (window_ != nullptr) {
    window_->PHabilitaCampos(true);
  }
  view_.SetProgressVisible(false);
}

}  // namespace app

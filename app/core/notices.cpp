#include "app/core/notices.h"

#include <utility>
#include <vector>

#include "base/path_names.h"

namespace app::notices {
namespace {

// The program's title: caption of the simple message dialog and of the error box.
const char* const kProgramTitle = "Extrair XML";
const char* const kAlerta = "Alerta";

Notice Made(NoticeKind kind, std::string caption, std::string text) {
  Notice notice;
  notice.kind = kind;
  notice.caption = std::move(caption);
  notice.text = std::move(text);
  return notice;
}

Notice Alert(std::string text) {
  return Made(NoticeKind::Information, kAlerta, std::move(text));
}

// "1 nota exportada", "2 notas exportadas".
std::string Counted(std::size_t count, const char* one, const char* many) {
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

std::string RefusedDetails(const std::vector<RefusedFile>& refused) {
  std::string details;
  for (const RefusedFile& file : refused) {
    details += base::FileNameOf(file.path) + ": " + OneLine(file.reason);
    details += '\n';
  }
  return details;
}

Notice Summary(std::string text, const RunOutcome& outcome) {
  Notice summary = Alert(std::move(text));
  summary.details = RefusedDetails(outcome.refused);
  return summary;
}

}  // namespace

Notice ReportPathMissing() {
  return Alert("Por favor selecione os caminhos corretamente");
}

Notice FolderPathMissing() {
  return Alert("Por favor, selecione um caminho válido para o arquivo XML.");
}

Notice NoInvoiceFiles() {
  return Alert("Nenhum arquivo XML encontrado no diretório.");
}

Notice TooManyFiles(std::size_t count, int most) {
  return Alert("A pasta tem " + std::to_string(count) +
               " arquivos XML, mais do que um relatório comporta (no máximo " +
               std::to_string(most) + ").");
}

Notice FileRefused(const std::string& path, const std::string& reason) {
  if (path.empty()) {
    return Alert(reason);
  }
  Notice notice = Made(NoticeKind::Plain, kProgramTitle, "Ocorreu um erro: " + reason);
  notice.file = path;
  notice.optOut = "Não mostrar mais erros de arquivos nesta extração";
  return notice;
}

Notice Message(const std::string& text) {
  return Made(NoticeKind::Plain, kProgramTitle, text);
}

Notice Failure(const std::string& message) {
  return Made(NoticeKind::Error, kProgramTitle, message);
}

Notice UnknownFailure() {
  return Failure("Erro desconhecido.");
}

Notice Outcome(const RunOutcome& outcome) {
  if (outcome.rowsWritten == 0) {
    return Summary("Nenhuma nota foi exportada: o relatório não foi gravado.", outcome);
  }
  if (outcome.refused.empty()) {
    return Alert("Dados exportados para Excel com sucesso!");
  }
  return Summary(
      "Dados exportados para Excel: " +
          Counted(static_cast<std::size_t>(outcome.rowsWritten), "nota exportada",
                  "notas exportadas") +
          ", " + Counted(outcome.refused.size(), "arquivo recusado", "arquivos recusados") + ".",
      outcome);
}

Notice OfferToOpen() {
  Notice question =
      Made(NoticeKind::Question, "Confirme", "Você deseja abrir o Arquivo Excel agora?");
  question.buttons = NoticeButtons::YesNo;
  return question;
}

Notice OpenFailed(const std::string& reportPath) {
  return Alert("Não foi possível abrir o relatório \"" + reportPath +
               "\": nenhum programa do sistema abriu o arquivo. Ele está gravado e pode ser "
               "aberto pela planilha de sua preferência.");
}

Notice NoFolderChosen() {
  return Made(NoticeKind::Warning, "Aviso", "Nenhum Diretório Selecionado Arquivos XML");
}

std::string CountsLine(const RunOutcome& outcome) {
  return "Notas exportadas: " + std::to_string(outcome.rowsWritten) +
         "; arquivos recusados: " + std::to_string(outcome.filesListed - outcome.rowsWritten) + ".";
}

}  // namespace app::notices

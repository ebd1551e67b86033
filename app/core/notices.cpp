#include "app/core/notices.h"

#include <utility>
#include <vector>

#include "base/path_names.h"
#include "invoice/invoice_reader.h"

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
    details +=
        (file.name.empty() ? base::FileNameOf(file.path) : file.name) + ": " + OneLine(file.reason);
    details += '\n';
  }
  return details;
}

Notice Summary(std::string text, const RunOutcome& outcome) {
  Notice summary = Alert(std::move(text));
  summary.details = RefusedDetails(outcome.refused);
  return summary;
}

bool LeftOutAny(const RunOutcome& outcome) {
  return outcome.cancelled + outcome.denied + outcome.copies + outcome.otherDocuments > 0;
}

// On a line of its own after an end's text, what was left out of the rows: "N notas
// exportadas; N canceladas, fora dos totais; N cópias; N outros documentos."; "" when nothing was.
std::string LeftOutCounts(const RunOutcome& outcome) {
  if (!LeftOutAny(outcome)) {
    return {};
  }
  const auto count = [](int value, const char* one, const char* many) {
    return Counted(static_cast<std::size_t>(value), one, many);
  };
  std::string text =
      "\n" + count(outcome.rowsWritten, "nota exportada", "notas exportadas") + "; " +
      count(outcome.cancelled, "cancelada, fora dos totais", "canceladas, fora dos totais");
  if (outcome.denied > 0) {
    text += "; " + count(outcome.denied, "denegada, fora dos totais", "denegadas, fora dos totais");
  }
  return text + "; " + count(outcome.copies, "cópia", "cópias") + "; " +
         count(outcome.otherDocuments, "outro documento", "outros documentos") + ".";
}

// On a line of its own at the end of a saved report's end: where it was saved.
std::string SavedAt(const RunOutcome& outcome) {
  return outcome.saved ? "\nPlanilha salva em " + outcome.reportPath : std::string();
}

}  // namespace

Notice ReportPathMissing() {
  return Alert("Por favor selecione os caminhos corretamente");
}

Notice ReportPathNotAbsolute(const std::string& reportPath) {
  return Alert(ReportPathRefusal(
      reportPath,
      "falta a pasta. Informe o caminho completo do relatório ou escolha onde salvá-lo"));
}

Notice FolderPathMissing() {
  return Alert("Por favor, selecione um caminho válido para o arquivo XML.");
}

Notice NoInvoiceFiles() {
  return Alert("Nenhum arquivo XML encontrado no diretório.");
}

Notice FolderMissing(const std::string& folder) {
  return Alert("A pasta \"" + folder + "\" não existe.");
}

Notice NotAFolder(const std::string& folder) {
  return Alert("\"" + folder + "\" não é uma pasta.");
}

Notice FolderUnreadable(const std::string& folder, const std::string& reason) {
  return Alert("Não foi possível ler a pasta \"" + folder + "\"" +
               (reason.empty() ? std::string() : ": " + reason) + ".");
}

std::string FolderAccessDeniedReason() {
  return "sem permissão de leitura";
}

Notice TooManyFiles(std::size_t count, int most) {
  return Alert("A pasta tem " + std::to_string(count) +
               " arquivos XML, mais do que um relatório comporta (no máximo " +
               std::to_string(most) + ").");
}

Notice FileRefused(const std::string& path, const std::string& reason, const std::string& name) {
  if (path.empty()) {
    return Alert(reason);
  }
  Notice notice = Made(NoticeKind::Plain, kProgramTitle, "Ocorreu um erro: " + reason);
  notice.file = path;
  notice.fileName = name;
  notice.optOut = "Não mostrar mais erros de arquivos nesta extração";
  return notice;
}

std::string ArchiveRefusal(const std::string& archiveName, const std::string& reason) {
  return "O arquivo compactado " + archiveName + " não pôde ser lido: " + reason;
}

std::string MemberRefusal(const std::string& archiveName, const std::string& memberName,
                          const std::string& reason) {
  return "O arquivo " + memberName + " dentro de " + archiveName + " não pôde ser lido: " + reason;
}

std::string ArchiveTooDeep(int most) {
  return "está dentro de " + std::to_string(most) +
         " arquivos compactados, um dentro do outro; um .zip mais fundo do que isso não é aberto.";
}

std::string NotAnArchiveFile() {
  return "não é um arquivo comum.";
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

bool NeedsAction(const RunOutcome& outcome) {
  return !outcome.refused.empty() || outcome.totalsLeftOut;
}

Notice Outcome(const RunOutcome& outcome) {
  const std::string leftOut = LeftOutCounts(outcome) + SavedAt(outcome);
  if (outcome.rowsWritten == 0) {
    return Summary("Nenhuma nota foi exportada: o relatório não foi gravado." + leftOut, outcome);
  }
  if (!NeedsAction(outcome)) {
    return Alert("Dados exportados para Excel com sucesso!" + leftOut);
  }
  return Summary("Dados exportados para Excel: " +
                     Counted(static_cast<std::size_t>(outcome.rowsWritten), "nota exportada",
                             "notas exportadas") +
                     ", " +
                     Counted(outcome.refused.size(), "arquivo recusado", "arquivos recusados") +
                     "." + leftOut,
                 outcome);
}

std::string SummaryReason() {
  return "resumo: o XML completo da nota ainda não foi baixado";
}

std::string CopyDiffers(const std::string& key, const std::string& earlierFile,
                        const std::string& laterFile) {
  return "A nota " + key + " aparece com valores diferentes em " + earlierFile + " e " + laterFile +
         ".";
}

std::vector<std::string> FilesSheetHeaders() {
  return {"Arquivo", "Situação",        "Chave de acesso", "Número",
          "Modelo",  "Data de emissão", "Valor da nota",   "Detalhe"};
}

std::string SituationText(FileSituation situation, const std::string& label) {
  switch (situation) {
    case FileSituation::kExported:
    case FileSituation::kExportedTest:
      return invoice::SituationOfRow(situation == FileSituation::kExportedTest);
    case FileSituation::kCancelled:
      return "cancelada";
    case FileSituation::kDenied:
      return "denegada";
    case FileSituation::kCopy:
      return "cópia";
    case FileSituation::kCancellation:
      return "evento de cancelamento";
    case FileSituation::kOtherDocument:
      return "outro documento: " + label;
    case FileSituation::kSummary:
      return "resumo";
    case FileSituation::kRefused:
      break;
  }
  return "recusado";
}

std::string CopyDetail(const std::string& earlierFile) {
  return "cópia de " + earlierFile;
}

std::string DeniedDetail(const std::string& status) {
  return "uso denegado (cStat " + status + ")";
}

std::string CancellationDetail(const std::string& label, const std::string& protocol) {
  return protocol.empty() ? label : label + ", protocolo " + protocol;
}

std::string CancelledDetail(const std::string& fileName, const std::string& protocol,
                            const std::string& status) {
  if (!protocol.empty()) {
    return "cancelada por " + fileName + ", protocolo " + protocol;
  }
  return "cancelada: cStat " + status + " em " + fileName;
}

Notice StopRunQuestion() {
  Notice question = Made(NoticeKind::Question, "Confirme",
                         "A extração ainda está em andamento. Deseja interrompê-la e fechar a "
                         "janela? Nenhum relatório será gravado.");
  question.buttons = NoticeButtons::YesNo;
  return question;
}

std::string NothingSavedLine() {
  return "Nenhuma planilha foi salva.";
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

std::string ReportPathRefusal(const std::string& reportPath, const std::string& reason) {
  return "O relatório não pode ser gravado em \"" + reportPath + "\": " + reason + ".";
}

std::string CountsLine(const RunOutcome& outcome) {
  std::string line = "Notas exportadas: " + std::to_string(outcome.rowsWritten);
  if (LeftOutAny(outcome)) {
    line += "; canceladas, fora dos totais: " + std::to_string(outcome.cancelled);
    if (outcome.denied > 0) {
      line += "; denegadas, fora dos totais: " + std::to_string(outcome.denied);
    }
    line += "; cópias: " + std::to_string(outcome.copies) +
            "; outros documentos: " + std::to_string(outcome.otherDocuments);
  }
  return line + "; arquivos recusados: " + std::to_string(outcome.refused.size()) + ".";
}

}  // namespace app::notices

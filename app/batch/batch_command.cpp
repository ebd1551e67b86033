#include "app/batch/batch_command.h"

#include <cstdio>
#include <string>

#include "app/batch/terminal_view.h"
#include "app/core/extraction_run.h"
#include "app/core/notices.h"
#include "app/core/system_number_settings.h"
#include "app/version.h"
#include "invoice/report_columns.h"
#include "sheet/server/memory_server.h"

namespace {

// Exit statuses, as the help text lists them.
enum ExitStatus : int {
  kSavedComplete = 0,
  // Saved, but a file needs action (see notices::NeedsAction).
  kSavedWithFileErrors = 1,
  kNotSaved = 2,
  kBadArguments = 3,
};

const char* const kHelp =
    "Uso: extrair-xml-lote [--sintetico | --completo] [--subpastas] [--] PASTA RELATORIO\n"
    "\n"
    "Lê todos os arquivos *.xml de PASTA (NF-e e NFC-e autorizadas) e grava em RELATORIO\n"
    "uma planilha .xlsx com uma linha por nota e os totais das colunas; notas canceladas e\n"
    "denegadas ficam fora. A segunda planilha, Arquivos, dá a situação de cada arquivo.\n"
    "\n"
    "  --sintetico  usa o modelo sintético (23 colunas); sem ela, o analítico (29 colunas)\n"
    "  --completo   usa o modelo completo (49 colunas: partes, CFOP, CST/CSOSN, protocolo e\n"
    "               todos os totais, IBS, CBS e IS incluídos)\n"
    "  --subpastas  lê também as subpastas e os arquivos .zip (os .xml de dentro deles, sem\n"
    "               extraí-los para o disco); cada arquivo é nomeado pelo caminho dentro de PASTA\n"
    "  --help       mostra esta ajuda\n"
    "  --version    mostra a versão\n"
    "  --           o que vem depois são caminhos, mesmo que comecem por \"-\"\n"
    "\n"
    "Mensagens e erros saem na saída de erro, uma linha cada; a última conta as notas\n"
    "exportadas, as que ficaram de fora e os arquivos recusados, ou diz que nenhuma\n"
    "planilha foi salva.\n"
    "Código de saída:\n"
    "  0  relatório gravado, nenhum arquivo precisa de atenção\n"
    "  1  relatório gravado, mas algum arquivo precisa de atenção\n"
    "  2  nada foi gravado (nenhum XML, nenhuma nota lida ou falha ao gravar)\n"
    "  3  argumentos inválidos\n";

// Writes text to standard output; false when any of it could not be written (a full device, a
// closed pipe).
bool Print(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

}  // namespace

namespace app {

int RunBatchCommand(const std::vector<std::string>& arguments, bool errorsIsTerminal) {
  int layoutIndex = invoice::kAnalyticLayout;
  bool includeSubfolders = false;
  std::vector<std::string> paths;
  bool options = true;
  for (const std::string& argument : arguments) {
    if (!options) {
      paths.push_back(argument);
    } else if (argument == "--") {
      // Whatever follows is a path, so a folder or report named "-x" can be given as it is.
      options = false;
    } else if (argument == "--help" || argument == "-h") {
      return Print(kHelp) ? kSavedComplete : kNotSaved;
    } else if (argument == "--version") {
      return Print(std::string("extrair-xml-lote ") + kVersion + "\n") ? kSavedComplete : kNotSaved;
    } else if (argument == "--sintetico") {
      layoutIndex = invoice::kSyntheticLayout;
    } else if (argument == "--completo") {
      layoutIndex = invoice::kCompleteLayout;
    } else if (argument == "--subpastas") {
      includeSubfolders = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "Opção desconhecida: %s\n\n%s", argument.c_str(), kHelp);
      return kBadArguments;
    } else {
      paths.push_back(argument);
    }
  }
  // An empty path names nothing: it is a wrong argument, not a run that finds nothing.
  if (paths.size() != 2 || paths[0].empty() || paths[1].empty()) {
    std::fputs(kHelp, stderr);
    return kBadArguments;
  }

  const sheet::NumberSettings settings = SystemNumberSettings();
  TerminalView view(paths[0], paths[1], layoutIndex, stderr, errorsIsTerminal);
  view.SetIncludeSubfolders(includeSubfolders);
  ExtractionRun run(view, sheet::MemoryServerFactory(settings));
  const RunOutcome outcome = run.btnExtrairClick();
  if (!outcome.saved) {
    // Counting exported invoices would read as if a report held them.
    std::fprintf(stderr, "%s\n", notices::NothingSavedLine().c_str());
    return kNotSaved;
  }
  std::fprintf(stderr, "%s\n", notices::CountsLine(outcome).c_str());
  return notices::NeedsAction(outcome) ? kSavedWithFileErrors : kSavedComplete;
}

}  // namespace app

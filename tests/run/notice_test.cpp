#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/notice.h"
#include "app/core/notices.h"
#include "notice_record.h"

namespace {

namespace notices = app::notices;

// Each kind of notice as a window's box shows it, as the batch command's line reads it and as the
// run's scripted double writes it down.
TEST(Notice, ShowsAsABoxAndAsOneLine) {
  struct Case {
    app::Notice notice;
    std::string box;
    std::string line;
    std::string recorded;
  };
  app::RunOutcome partial;
  partial.rowsWritten = 1;
  partial.refused = {{"/notas/2.xml", "Erro\r\nLine: 1", ""}};
  app::RunOutcome saved;
  saved.rowsWritten = 2;
  saved.saved = true;
  saved.reportPath = "/relatórios/março.xlsx";
  const std::vector<Case> cases = {
      {notices::FileRefused("/notas/março/1.xml", "Erro\r\nLine: 1\r\n<a>"),
       "Ocorreu um erro: Erro\r\nLine: 1\r\n<a>\n\nArquivo: 1.xml",
       "/notas/março/1.xml: Ocorreu um erro: Erro Line: 1 <a>",
       "Ocorreu um erro: Erro\r\nLine: 1\r\n<a>"},
      // A path that names no file gives an alert of its own.
      {notices::FileRefused("", "Nome do arquivo inválido."), "Nome do arquivo inválido.",
       "Alerta: Nome do arquivo inválido.", "Alerta|64|Nome do arquivo inválido."},
      {notices::Failure("sem espaço\nno disco"), "sem espaço\nno disco",
       "Erro: sem espaço no disco", "error|sem espaço\nno disco"},
      {notices::UnknownFailure(), "Erro desconhecido.", "Erro: Erro desconhecido.",
       "error|Erro desconhecido."},
      {notices::Message("Erro ao converter \"x\""), "Erro ao converter \"x\"",
       "Erro ao converter \"x\"", "Erro ao converter \"x\""},
      {notices::OfferToOpen(), "Você deseja abrir o Arquivo Excel agora?",
       "Confirme: Você deseja abrir o Arquivo Excel agora?",
       "Confirme|36|Você deseja abrir o Arquivo Excel agora?"},
      {notices::NoFolderChosen(), "Nenhum Diretório Selecionado Arquivos XML",
       "Aviso: Nenhum Diretório Selecionado Arquivos XML",
       "Aviso|48|Nenhum Diretório Selecionado Arquivos XML"},
      {notices::Outcome(partial),
       "Dados exportados para Excel: 1 nota exportada, 1 arquivo recusado.",
       "Alerta: Dados exportados para Excel: 1 nota exportada, 1 arquivo recusado.",
       "summary|Dados exportados para Excel: 1 nota exportada, 1 arquivo recusado."},
      // A saved report's end names where it was saved, on a line of its own.
      {notices::Outcome(saved),
       "Dados exportados para Excel com sucesso!\nPlanilha salva em /relatórios/março.xlsx",
       "Alerta: Dados exportados para Excel com sucesso! Planilha salva em /relatórios/março.xlsx",
       "Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha salva em "
       "/relatórios/março.xlsx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::BoxText(c.notice), c.box);
    EXPECT_EQ(app::NoticeLine(c.notice), c.line);
    EXPECT_EQ(Recorded(c.notice, NoticeRecord::AsTheRunTellsIt), c.recorded);
  }
}

// The file error is the simple message dialog, under the program's title, with the check box
// that hides further file errors; the summary's details give each refused file on one line.
TEST(Notice, FileErrorOffersToHideTheRestAndTheSummaryNamesEachRefusedFile) {
  const app::Notice fileError = notices::FileRefused("/notas/1.xml", "x");
  EXPECT_EQ(fileError.kind, app::NoticeKind::Plain);
  EXPECT_EQ(fileError.caption, "Extrair XML");
  EXPECT_EQ(fileError.optOut, "Não mostrar mais erros de arquivos nesta extração");
  EXPECT_EQ(fileError.buttons, app::NoticeButtons::Ok);

  app::RunOutcome none;
  none.refused = {{"/notas/1.xml", "quebrado\r\naqui", ""}, {"/notas/2.xml", "vazio", ""}};
  const app::Notice summary = notices::Outcome(none);
  EXPECT_EQ(summary.text, "Nenhuma nota foi exportada: o relatório não foi gravado.");
  EXPECT_EQ(summary.details, "1.xml: quebrado  aqui\n2.xml: vazio\n");
  EXPECT_EQ(summary.caption, "Alerta");

  app::RunOutcome counted;
  counted.filesListed = 5;
  counted.rowsWritten = 3;
  counted.refused = none.refused;
  EXPECT_EQ(notices::CountsLine(counted), "Notas exportadas: 3; arquivos recusados: 2.");
}

}  // namespace

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "app/core/folder_listing.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

InvoiceFixture Invoice(const std::string& number, const std::string& vNF) {
  InvoiceFixture invoice;
  invoice.nNF = number;
  invoice.totals["vNF"] = vNF;
  return invoice;
}

struct RunFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','}), {','}};

  void Add(const std::string& name, const InvoiceFixture& invoice) {
    WriteFile(folder / name, AuthorisedInvoiceXml(invoice));
  }
  app::RunOutcome Run(const std::string& report, int layout = 0) {
    view.folder = folder.Path();
    view.report = report;
    view.layout = layout;
    return run.btnExtrairClick();
  }
};

TEST(FolderListing, FindsEveryXmlEntryInOrdinalCaseInsensitiveOrder) {
  TempFolder folder;
  for (const char* name : {"b.xml", "A.XML", ".oculto.xml", "c.Xml", "nota.txt", "d.xmlx", "xml"}) {
    WriteFile(folder / name, "x");
  }
  std::filesystem::create_directory(folder / "pasta.xml");
  std::filesystem::create_symlink(folder / "b.xml", folder / "atalho.xml");

  const std::vector<std::string> expected = {
      folder / ".oculto.xml", folder / "A.XML", folder / "atalho.xml",
      folder / "b.xml",       folder / "c.Xml", folder / "pasta.xml",
  };
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path()), expected);
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path() + "/"), expected);
  EXPECT_TRUE(app::ListInvoiceFiles(folder / "nao-existe").empty());
}

TEST_F(RunFixture, EmptyReportPathShowsOnlyTheFirstMessageAndResetsTheWindow) {
  view.folder = "/qualquer";
  view.layout = 1;
  run.btnExtrairClick();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"Alerta|64|Por favor selecione os caminhos corretamente"});
  EXPECT_EQ(view.log, (std::vector<std::string>{
                          "message Alerta|64|Por favor selecione os caminhos corretamente", "clear",
                          "enable", "hide progress"}));
  EXPECT_EQ(view.layout, 0);
  EXPECT_TRUE(view.folder.empty());
}

TEST_F(RunFixture, EmptyFolderPathShowsTheSecondMessage) {
  view.report = out / "r.xlsx";
  run.btnExtrairClick();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "Alerta|64|Por favor, selecione um caminho válido para o arquivo XML."});
}

TEST_F(RunFixture, FolderWithoutInvoicesOrMissingSavesNothing) {
  WriteFile(folder / "nota.txt", "x");
  for (const std::string& path : {folder.Path(), folder / "nao-existe"}) {
    view.messages.clear();
    view.folder = path;
    view.report = out / "r.xlsx";
    run.btnExtrairClick();
    EXPECT_EQ(view.messages,
              std::vector<std::string>{"Alerta|64|Nenhum arquivo XML encontrado no diretório."});
    EXPECT_FALSE(std::filesystem::exists(out / "r.xlsx"));
  }
}

TEST_F(RunFixture, ProcessesEveryFileReportsFailuresAndSaves) {
  Add("1.xml", Invoice("101", "10.50"));
  WriteFile(folder / "2.xml", "<nfeProc><NFe>");
  Add("3.xml", Invoice("103", "5.25"));
  const app::RunOutcome outcome = Run(out / "r.xlsx");

  EXPECT_EQ(view.positionsSet, (std::vector<int>{0, 1, 2, 2, 3, 4, 0}));
  ASSERT_EQ(view.messages.size(), 3u);
  EXPECT_EQ(view.messages[0].rfind("Ocorreu um erro: ", 0), 0u) << view.messages[0];
  EXPECT_EQ(view.messages[1], "Alerta|64|Dados exportados para Excel com sucesso!");
  EXPECT_EQ(view.messages[2], "Confirme|36|Você deseja abrir o Arquivo Excel agora?");
  EXPECT_TRUE(view.opened.empty());
  EXPECT_EQ(outcome.filesListed, 3);
  EXPECT_EQ(outcome.rowsWritten, 2);
  EXPECT_TRUE(outcome.saved);
  EXPECT_FALSE(run.Report().Attached());

  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(1, 1), "Numero da NF-e/NFC-e");
  EXPECT_EQ(sheet.Text(2, 1), "101");
  EXPECT_EQ(sheet.Text(3, 1), "103");
  EXPECT_EQ(sheet.Text(3, 29), "5.25");
  EXPECT_EQ(view.log.back(), "hide progress");
}

TEST_F(RunFixture, YesOpensTheSavedReport) {
  Add("1.xml", Invoice("1", "1.00"));
  view.answers.push_back(invoice::BoxAnswer::Yes);
  Run(out / "r.xlsx");
  EXPECT_EQ(view.opened, std::vector<std::string>{out / "r.xlsx"});
}

TEST_F(RunFixture, FailedSaveKeepsTheWorkbookForTheNextRun) {
  Add("1.xml", Invoice("1", "1.00"));
  Run(out / "nao-existe/r.xlsx");
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind("error|", 0), 0u) << view.messages[0];
  EXPECT_NE(view.messages[0].find("nao-existe"), std::string::npos) << view.messages[0];
  EXPECT_TRUE(run.Report().Attached());
  const int nextRow = run.Report().Linha();

  view.messages.clear();
  Run(out / "r.xlsx");
  EXPECT_FALSE(run.Report().Attached());
  EXPECT_EQ(view.messages.at(view.messages.size() - 2),
            "Alerta|64|Dados exportados para Excel com sucesso!");
  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(2, 1), "1");
  EXPECT_EQ(sheet.Text(nextRow, 1), "1");
}

TEST_F(RunFixture, EachRunStartsANewWorkbookWithTheSameDocumentObject) {
  Add("1.xml", Invoice("7", "1.00"));
  Run(out / "a.xlsx");
  const invoice::XmlDocument* document = run.Processor().Reader().XMLLeitor.get();
  Run(out / "b.xlsx", 1);
  EXPECT_EQ(run.Processor().Reader().XMLLeitor.get(), document);
  const auto sheet = testsupport::ReadXlsx(out / "b.xlsx");
  EXPECT_EQ(sheet.Text(2, 1), "7");
  EXPECT_EQ(sheet.Text(1, 23), "Valor da NF-e/NFC-e");
  EXPECT_FALSE(sheet.Has(1, 24));
}

TEST_F(RunFixture, RefusesToSaveOverAnInvoiceOfTheRun) {
  Add("1.xml", Invoice("1", "1.00"));
  const std::string invoiceBytes = testsupport::ReadFile(folder / "1.xml");
  std::filesystem::create_symlink(folder / "1.xml", out / "atalho.xlsx");
  for (const std::string& report :
       {folder / "1.xml", folder.Path() + "/./1.xml", out / "atalho.xlsx"}) {
    ScriptedView freshView;
    app::ExtractionRun freshRun{freshView, sheet::MemoryServerFactory({','}), {','}};
    freshView.folder = folder.Path();
    freshView.report = report;
    freshRun.btnExtrairClick();
    const auto& messages = freshView.messages;
    ASSERT_EQ(messages.size(), 1u) << report;
    EXPECT_EQ(messages[0].rfind("error|O relatório não pode ser gravado", 0), 0u) << messages[0];
    EXPECT_TRUE(freshRun.Report().Attached());
    EXPECT_EQ(testsupport::ReadFile(folder / "1.xml"), invoiceBytes);
  }
}

}  // namespace

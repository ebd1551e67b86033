/*
 * Drives the extraction through its button with a scripted view and real temporary folders, from
 * the refusal of bad paths to the saved workbook. Each test fills in the view's fields and any
 * scripted answers, starts the run, and then checks the recorded messages and log, the outcome and
 * the file on disk. The folder listing is also tested alone, since its order decides the order of
 * the rows and which of two conflicting files is refused. Several tests start more than one run on
 * the same object to show that no workbook or setting carries over.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "app/core/folder_listing.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Only the number and the value are chosen here. A test that needs a particular key sets chNFe on
// the result.
InvoiceFixture Invoice(const std::string& number, const std::string& vNF) {
  InvoiceFixture invoice;
  invoice.nNF = number;
  invoice.totals["vNF"] = vNF;
  return invoice;
}

// The run takes the view in its constructor, so the view has to be declared first.
struct RunFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  void Add(const std::string& name, const InvoiceFixture& invoice) {
    WriteFile(folder / name, AuthorisedInvoiceXml(invoice));
  }
  // All the fields are set on every call because a run can clear them when it ends, as the test of
  // the empty report path shows.
  app::RunOutcome Run(const std::string& report, int layout = 0) {
    view.folder = folder.Path();
    view.report = report;
    view.layout = layout;
    return run.btnExtrairClick();
  }
};

// Entries are picked by name alone. The hidden file and every spelling of the extension count,
// while "nota.txt", "d.xmlx" and the bare "xml" do not.
TEST(FolderListing, FindsEveryXmlEntryInOrdinalCaseInsensitiveOrder) {
  TempFolder folder;
  // "_" comes after the letters in upper case and before them in lower case; a byte of a
  // multibyte character after every ASCII one.
  for (const char* name : {"b.xml", "A.XML", ".oculto.xml", "c.Xml", "nota.txt", "d.xmlx", "xml",
                           "a_b.xml", "aZb.xml", "ção.xml"}) {
    WriteFile(folder / name, "x");
  }
  // A folder whose name ends in .xml is listed too, as is a link, so an entry need not be a
  // regular file.
  std::filesystem::create_directory(folder / "pasta.xml");
  // Some systems do not let an ordinary user create links. The error code then skips the test
  // instead of failing it, because the expected list includes the link.
  std::error_code noLinks;
  std::filesystem::create_symlink(folder / "b.xml", folder / "atalho.xml", noLinks);
  if (noLinks) {
    GTEST_SKIP() << "no symbolic links here (" << noLinks.message() << ")";
  }

  // Names compare as if in upper case: "atalho" comes before "aZb" because T precedes Z, and "aZb"
  // before "a_b" because Z precedes the underscore.
  const std::vector<std::string> expected = {
      folder / ".oculto.xml", folder / "A.XML",     folder / "atalho.xml",
      folder / "aZb.xml",     folder / "a_b.xml",   folder / "b.xml",
      folder / "c.Xml",       folder / "pasta.xml", folder / "ção.xml",
  };
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path()), expected);
  // A trailing slash must not end up doubled in the paths, and a folder that does not exist gives
  // an empty list, not an exception.
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path() + "/"), expected);
  EXPECT_TRUE(app::ListInvoiceFiles(folder / "nao-existe").empty());
}

// The report field is left empty, and the folder named here need not exist because the run stops
// before it looks there. Layout 1 is set so that its return to 0 shows the reset.
TEST_F(RunFixture, EmptyReportPathShowsOnlyTheFirstMessageAndResetsTheWindow) {
  view.folder = "/qualquer";
  view.layout = 1;
  run.btnExtrairClick();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"Alerta|64|Por favor selecione os caminhos corretamente"});
  // The whole log is compared to fix the order: the message comes while the fields are still
  // filled, and only then are they cleared and enabled.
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

// Only a folder that holds no XML file is said to hold none; any other path says what is wrong.
TEST_F(RunFixture, FolderWithoutInvoicesOrMissingSavesNothing) {
  // The text file keeps the folder from being empty, so the message has to depend on XML files and
  // not on there being no entries.
  WriteFile(folder / "nota.txt", "x");
  // The last path goes through a file as if it were a folder. It must be reported as not being a
  // folder, not as missing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder.Path(), "Nenhum arquivo XML encontrado no diretório."},
      {folder / "nao-existe", "A pasta \"" + folder / "nao-existe" + "\" não existe."},
      {folder / "nota.txt", "\"" + folder / "nota.txt" + "\" não é uma pasta."},
      {folder / "nota.txt/dentro", "\"" + folder / "nota.txt/dentro" + "\" não é uma pasta."},
  };
  for (const auto& [path, message] : cases) {
    view.messages.clear();
    // Both paths are set again for each case because the refused run before it has cleared the
    // fields.
    view.folder = path;
    view.report = out / "r.xlsx";
    run.btnExtrairClick();
    EXPECT_EQ(view.messages, std::vector<std::string>{"Alerta|64|" + message}) << path;
    EXPECT_FALSE(std::filesystem::exists(out / "r.xlsx"));
  }
}

TEST_F(RunFixture, ProcessesEveryFileReportsFailuresAndSaves) {
  Add("1.xml", Invoice("101", "10.50"));
  // The elements are never closed, so parsing fails on the second of three files and the third
  // shows that the run goes on.
  WriteFile(folder / "2.xml", "<nfeProc><NFe>");
  Add("3.xml", Invoice("103", "5.25"));
  const app::RunOutcome outcome = Run(out / "r.xlsx");

  // The exact sequence is expected, repeats included. It starts at 0 and is back at 0 when the run
  // is over.
  EXPECT_EQ(view.positionsSet, (std::vector<int>{0, 1, 2, 2, 3, 4, 0}));
  ASSERT_EQ(view.messages.size(), 3u);
  // The error is shown as its file fails, so it comes before the summary, and the question about
  // opening comes last.
  EXPECT_EQ(view.messages[0].rfind("Ocorreu um erro: ", 0), 0u) << view.messages[0];
  EXPECT_EQ(view.fileErrorPaths, std::vector<std::string>{folder / "2.xml"});
  EXPECT_EQ(view.messages[1],
            "summary|Dados exportados para Excel: 2 notas exportadas, 1 arquivo recusado.\n"
            "Planilha salva em " +
                out / "r.xlsx");
  // The details name the file without its folder, whereas the error shown during the run carries
  // the full path.
  ASSERT_EQ(view.summaryDetails.size(), 1u);
  EXPECT_EQ(view.summaryDetails[0].rfind("2.xml: ", 0), 0u) << view.summaryDetails[0];
  EXPECT_EQ(view.summaryDetails[0].find('\r'), std::string::npos);
  EXPECT_EQ(view.messages[2], "Confirme|36|Você deseja abrir o Arquivo Excel agora?");
  // No answer was scripted, and the question is then not taken as a Yes.
  EXPECT_TRUE(view.opened.empty());
  EXPECT_EQ(outcome.filesListed, 3);
  EXPECT_EQ(outcome.rowsWritten, 2);
  EXPECT_TRUE(outcome.saved);
  EXPECT_FALSE(run.Report().Attached());

  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(1, 1), "Numero da NF-e/NFC-e");
  // The refused file leaves no gap: invoice 103, from the third file, follows 101 directly in row
  // 3.
  EXPECT_EQ(sheet.Text(2, 1), "101");
  EXPECT_EQ(sheet.Text(3, 1), "103");
  EXPECT_EQ(sheet.Text(3, 29), "5.25");
  EXPECT_EQ(view.log.back(), "hide progress");
}

TEST_F(RunFixture, EveryFileExportedIsTheUsualSuccess) {
  Add("1.xml", Invoice("1", "1.00"));
  Add("2.xml", Invoice("2", "2.00"));
  Run(out / "r.xlsx");
  EXPECT_EQ(view.messages,
            (std::vector<std::string>{"Alerta|64|Dados exportados para Excel com sucesso!\n"
                                      "Planilha salva em " +
                                          out / "r.xlsx",
                                      "Confirme|36|Você deseja abrir o Arquivo Excel agora?"}));
}

// The two files fail in different ways: the first is well-formed but holds no invoice, and the
// second is not well-formed. The report of an earlier run must keep its content, so the target may
// not be touched before there is a row to save.
TEST_F(RunFixture, NoRowAtAllSavesNothingAndLeavesTheOldReport) {
  WriteFile(out / "r.xlsx", "relatório anterior");
  WriteFile(folder / "1.xml", "<nfeProc/>");
  WriteFile(folder / "2.xml", "<a>");
  const app::RunOutcome outcome = Run(out / "r.xlsx");
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.rowsWritten, 0);
  EXPECT_EQ(testsupport::ReadFile(out / "r.xlsx"), "relatório anterior");
  // Two file errors and the summary. There is no question about opening, since nothing was saved.
  ASSERT_EQ(view.messages.size(), 3u);
  EXPECT_EQ(view.messages[2], "summary|Nenhuma nota foi exportada: o relatório não foi gravado.");
  EXPECT_FALSE(run.Report().Attached());
}

// Two files of one invoice (a download saved twice) give one row; the second is refused only
// when its row would differ (the analytic layout keeps the blanks around a key); files without a
// key are never taken for copies of each other.
TEST_F(RunFixture, TheSameInvoiceUnderTwoNamesCountsOnce) {
  InvoiceFixture invoice = Invoice("5", "10.00");
  Add("nota.xml", invoice);
  // The blanks leave the key the same for matching but make the analytic row differ, which turns a
  // harmless copy into a conflict.
  invoice.chNFe = " " + invoice.chNFe + " ";
  Add("nota (1).xml", invoice);
  // Two identical files without a key must give two rows, although their content would make them
  // look like copies.
  InvoiceFixture keyless = Invoice("6", "1.00");
  keyless.chNFe = "";
  Add("x1.xml", keyless);
  Add("x2.xml", keyless);
  const app::RunOutcome outcome = Run(out / "r.xlsx");
  // One row for the shared key and two for the files without one. The message quotes the key
  // without its blanks, hence the 44 characters taken from position 1.
  EXPECT_EQ(outcome.rowsWritten, 3);
  ASSERT_FALSE(view.messages.empty());
  // "nota (1).xml" comes first in name order.
  EXPECT_EQ(view.messages[0], "Ocorreu um erro: A nota " + invoice.chNFe.substr(1, 44) +
                                  " aparece com valores diferentes em nota (1).xml e nota.xml.");
  EXPECT_EQ(view.fileErrorPaths, std::vector<std::string>{folder / "nota.xml"});
  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  // Three data rows put the total in row 8, and 10 + 1 + 1 makes 12.
  EXPECT_EQ(sheet.Text(8, 29), "12");
}

TEST_F(RunFixture, FileErrorsStopShowingWhenTheUserAsksAndStillReachTheSummary) {
  for (const char* name : {"1.xml", "2.xml", "3.xml", "4.xml"}) {
    WriteFile(folder / name, "<NFe/>");
  }
  // One valid invoice gives the run something to save after the four refusals.
  Add("5.xml", Invoice("5", "1.00"));
  // The view asks for silence at its second error, so 3.xml and 4.xml are no longer shown, yet the
  // summary still has to name them.
  view.hideFileErrorsAfter = 2;
  Run(out / "r.xlsx");
  EXPECT_EQ(view.fileErrorPaths, (std::vector<std::string>{folder / "1.xml", folder / "2.xml"}));
  ASSERT_EQ(view.summaryDetails.size(), 1u);
  EXPECT_NE(view.summaryDetails[0].find("4.xml: "), std::string::npos);

  view.fileErrorPaths.clear();
  // The list is emptied and the request withdrawn before the second run, so four new entries prove
  // that the run did not remember the choice.
  view.hideFileErrorsAfter.reset();
  Run(out / "s.xlsx");
  EXPECT_EQ(view.fileErrorPaths.size(), 4u) << "the next run shows them again";
}

TEST_F(RunFixture, YesOpensTheSavedReportAndAFailedOpenIsSaid) {
  Add("1.xml", Invoice("1", "1.00"));
  // One scripted Yes answers one question, so each of the two runs needs its own.
  view.answers.push_back(app::NoticeButton::Yes);
  Run(out / "r.xlsx");
  EXPECT_EQ(view.opened, std::vector<std::string>{out / "r.xlsx"});

  view.messages.clear();
  // The report is saved all the same. Only opening it fails, and that is said in a message after
  // the question.
  view.openSucceeds = false;
  view.answers.push_back(app::NoticeButton::Yes);
  Run(out / "s.xlsx");
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().rfind(
                "Alerta|64|Não foi possível abrir o relatório \"" + out / "s.xlsx" + "\"", 0),
            0u)
      << view.messages.back();
}

// A failed save offers the same report elsewhere; cancelling drops it, and either way the next
// run starts a workbook of its own.
TEST_F(RunFixture, FailedSaveOffersAnotherPlaceAndLeavesNoWorkbookBehind) {
  Add("1.xml", Invoice("1", "1.00"));
  // The folder is there when the run checks the path and gone when it saves: the failure is the
  // save's own.
  const auto vanishingFolder = [&] {
    // This has to be called before each run that should fail, because the folder is removed at the
    // first progress step. Later steps find nothing to remove, which is no error.
    std::filesystem::create_directory(out / "nao-existe");
    view.onProgress = [&] { std::filesystem::remove(out / "nao-existe"); };
  };
  vanishingFolder();
  // One place is scripted, so the first save dialog returns it and the second, in the next run,
  // counts as cancelled.
  view.saveFiles.push_back(out / "outro.xlsx");
  const app::RunOutcome saved = Run(out / "nao-existe/r.xlsx");
  ASSERT_GE(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind("error|", 0), 0u) << view.messages[0];
  EXPECT_NE(view.messages[0].find("nao-existe"), std::string::npos) << view.messages[0];
  ASSERT_EQ(view.saveOptions.size(), 1u);
  EXPECT_EQ(view.saveOptions[0].defaultExtension, "xlsx");
  EXPECT_TRUE(saved.saved);
  EXPECT_EQ(saved.reportPath, out / "outro.xlsx");
  // The row read in the first place reaches the second, so the invoices do not have to be
  // extracted again.
  EXPECT_EQ(testsupport::ReadXlsx(out / "outro.xlsx").Text(2, 1), "1");
  EXPECT_FALSE(run.Report().Attached());

  view.messages.clear();
  vanishingFolder();
  const app::RunOutcome cancelled = Run(out / "nao-existe/r.xlsx");
  // The removal is switched off so that nothing interferes with the third run. The count of two
  // dialogs below covers both runs, as saveOptions is not cleared between them.
  view.onProgress = nullptr;
  ASSERT_EQ(view.saveOptions.size(), 2u) << "the offer to save elsewhere, cancelled";
  EXPECT_FALSE(cancelled.saved);
  EXPECT_FALSE(run.Report().Attached());

  view.messages.clear();
  Run(out / "r.xlsx");
  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(2, 1), "1");
  EXPECT_FALSE(sheet.Has(3, 1));
  EXPECT_EQ(sheet.Text(6, 29), "1") << "one run's total, not two";
}

TEST_F(RunFixture, EachRunStartsANewWorkbook) {
  Add("1.xml", Invoice("7", "1.00"));
  Run(out / "a.xlsx");
  // The second run uses the layout of 23 columns after one of 29, so anything left from the first
  // workbook would show in column 24.
  Run(out / "b.xlsx", 1);
  const auto sheet = testsupport::ReadXlsx(out / "b.xlsx");
  EXPECT_EQ(sheet.Text(2, 1), "7");
  EXPECT_EQ(sheet.Text(1, 23), "Valor da NF-e/NFC-e");
  EXPECT_FALSE(sheet.Has(1, 24));
}

TEST_F(RunFixture, RefusesToSaveOverAnInvoiceOfTheRun) {
  Add("1.xml", Invoice("1", "1.00"));
  const std::string invoiceBytes = testsupport::ReadFile(folder / "1.xml");
  std::error_code noLinks;
  // The link lies outside the invoice folder and has another name, so comparing path texts would
  // not reveal that it leads to the invoice.
  std::filesystem::create_symlink(folder / "1.xml", out / "atalho.xlsx", noLinks);
  if (noLinks) {
    GTEST_SKIP() << "no symbolic links here (" << noLinks.message() << ")";
  }
  // The same file is reached by its plain path, by a path with a redundant "." step and through
  // the link, and each must be recognised.
  for (const std::string& report :
       {folder / "1.xml", folder.Path() + "/./1.xml", out / "atalho.xlsx"}) {
    // A new view and run for each spelling keep the messages apart, so the single message expected
    // belongs to this path alone.
    ScriptedView freshView;
    app::ExtractionRun freshRun{freshView, sheet::MemoryServerFactory({','})};
    freshView.folder = folder.Path();
    freshView.report = report;
    freshRun.btnExtrairClick();
    const auto& messages = freshView.messages;
    ASSERT_EQ(messages.size(), 1u) << report;
    EXPECT_EQ(messages[0].rfind("error|O relatório não pode ser gravado", 0), 0u) << messages[0];
    EXPECT_FALSE(freshRun.Report().Attached());
    // The bytes are compared after each attempt, to show that the invoice was not even opened for
    // writing and emptied.
    EXPECT_EQ(testsupport::ReadFile(folder / "1.xml"), invoiceBytes);
  }
}

}  // namespace

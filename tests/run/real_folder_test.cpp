/*
 * Generates invoices, events and status answers as XML files, puts them through a whole
 * extraction, and reads the saved workbook back to compare it with the run's outcome and messages.
 * The builders return XML text, which the fixture's Run writes to a temporary folder before it
 * points the scripted view there and presses the button. Results arrive by three routes that must
 * agree: the returned outcome, what the view recorded, and the two sheets of r.xlsx. The view and
 * the run live as long as one test, so a test that runs several times clears what the view
 * recorded before.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "document_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::EventFixture;
using testsupport::InvoiceFixture;
using testsupport::NfeDocument;
using testsupport::ProcessedEventXml;
using testsupport::ProtocolFixture;
using testsupport::ProtocolXml;
using testsupport::StatusAnswerXml;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The report's last analytic column: the invoice's vNF, and its total.
constexpr int kTotalColumn = 29;
// A column of the files sheet, the workbook's second, not of the report that kTotalColumn indexes.
constexpr int kSituationColumn = 2;

// The 44-character keys differ only in the number they carry twice, 101, 102 or 103, and in the
// last digit, so documents can be matched only by comparing the key as a whole.
const std::string kFirst = "35240305570714000825550010000001011000001010";
const std::string kSecond = "35240305570714000825550010000001021000001029";
const std::string kThird = "35240305570714000825550010000001031000001036";

// An authorised invoice of key and vNF, its protocol of cStat and tpAmb, with appended written
// after the protocol (events kept in the invoice's file).
std::string Invoice(const std::string& key, const std::string& vNF,
                    const std::string& appended = "", const std::string& cStat = "100",
                    const std::string& tpAmb = "1") {
  // The same key goes into the invoice and its protocol, so the two agree and a case turns only on
  // vNF, cStat, tpAmb or the appended event.
  InvoiceFixture invoice;
  invoice.chNFe = key;
  invoice.totals["vNF"] = vNF;
  ProtocolFixture protocol;
  protocol.chNFe = key;
  protocol.cStat = cStat;
  protocol.tpAmb = tpAmb;
  invoice.protocol = ProtocolXml(protocol) + appended;
  return testsupport::AuthorisedInvoiceXml(invoice);
}

// With its defaults this is a cancellation that takes effect. The result 573 turns it into a
// cancellation without registration, which leaves its invoice exported, and the type 110110 into a
// correction letter. The XML comes back without a document around it, so it can be appended to an
// invoice or wrapped by NfeDocument to stand as a file.
std::string Event(const std::string& key, const std::string& type = "110111",
                  const std::string& result = "135") {
  EventFixture event;
  event.chNFe = key;
  event.tpEvento = type;
  event.cStat = result;
  return ProcessedEventXml(event);
}

// Already wrapped as a document of its own, unlike Event. The cases below expect 101 and 155 to
// cancel the invoice of that key and 100 to leave it alone; held carries a protocol inside the
// answer.
std::string Status(const std::string& key, const std::string& cStat, const std::string& held = "") {
  testsupport::StatusAnswerFixture answer;
  answer.chNFe = key;
  answer.cStat = cStat;
  answer.held = held;
  return NfeDocument(StatusAnswerXml(answer));
}

// The view is declared before the run because members are built in that order and the run's
// constructor takes the view.
struct RealFolderFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  // Runs over a folder of files, a new one under folder for each subfolder name.
  app::RunOutcome Run(const std::vector<std::pair<std::string, std::string>>& files, int layout = 0,
                      const std::string& subfolder = "") {
    // Files of an earlier call stay on disk until the test ends, so a test that runs different
    // sets must name a subfolder for each, or one set would be listed with the next.
    const std::string path = subfolder.empty() ? folder.Path() : folder / subfolder;
    std::filesystem::create_directories(path);
    for (const auto& [name, content] : files) {
      WriteFile(path + "/" + name, content);
    }
    view.folder = path;
    // The report goes to a folder of its own and keeps one name, so a later run in the same test
    // replaces the earlier workbook.
    view.report = out / "r.xlsx";
    view.layout = layout;
    return run.btnExtrairClick();
  }
};

// One folder and what it must give. The situations follow the listing order of the files, one for
// each file, while rows and total count only the invoices that are exported.
struct FolderCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> situations;
  int rows;
  double total;
};

// Whatever the order of the folder, an invoice cancelled by any file is neither a row nor in the
// totals, the totals are the sum of the rows, and nothing of it is an error.
TEST_F(RealFolderFixture, CancellationsTakeTheirInvoiceOutWhereverTheyStand) {
  // The file names fix the order of reading: "a-evento.xml" comes before "a2-evento.xml" because
  // "-" sorts before "2", and both come before "b-nota.xml". In the third case the invoices of
  // 5.25 and 2.50 stay and the one of 10.00 goes, which leaves two rows and 7.75.
  const std::vector<FolderCase> cases = {
      {"an event before its invoice, and an event that failed",
       {{"a-evento.xml", NfeDocument(Event(kFirst))},
        {"a2-evento.xml", NfeDocument(Event(kSecond, "110111", "573"))},
        {"b-nota.xml", Invoice(kFirst, "10.00")},
        {"c-nota.xml", Invoice(kSecond, "5.25")}},
       {"evento de cancelamento", "outro documento: cancelamento sem registro (evento 110111)",
        "cancelada", "exportada"},
       1,
       5.25},
      {"an event after its invoice",
       {{"a-nota.xml", Invoice(kFirst, "10.00")},
        {"b-nota.xml", Invoice(kSecond, "5.25")},
        {"c-evento.xml", NfeDocument(Event(kFirst))}},
       {"cancelada", "exportada", "evento de cancelamento"},
       1,
       5.25},
      {"an event appended to another invoice's file, naming this one",
       {{"a-nota.xml", Invoice(kSecond, "5.25", Event(kFirst))},
        {"b-nota.xml", Invoice(kFirst, "10.00")},
        {"c-nota.xml", Invoice(kThird, "2.50")}},
       {"exportada", "cancelada", "exportada"},
       2,
       7.75},
      {"a status answer before its invoice; an authorised one takes no invoice's place",
       {{"a-sit.xml", Status(kFirst, "101")},
        {"a2-sit.xml", Status(kSecond, "100", ProtocolXml({kSecond, "100", "1", "1"}))},
        {"b-nota.xml", Invoice(kFirst, "10.00")},
        {"c-nota.xml", Invoice(kSecond, "5.25")}},
       {"evento de cancelamento", "outro documento: consulta de situação da NF-e", "cancelada",
        "exportada"},
       1,
       5.25},
      {"a status answer after its invoice",
       {{"a-nota.xml", Invoice(kFirst, "10.00")},
        {"b-nota.xml", Invoice(kSecond, "5.25")},
        {"c-sit.xml", Status(kFirst, "155")}},
       {"cancelada", "exportada", "evento de cancelamento"},
       1,
       5.25},
      {"a copy whose appended event cancels the invoice",
       {{"a-nota.xml", Invoice(kFirst, "10.00")},
        {"b-nota.xml", Invoice(kFirst, "10.00", Event(kFirst))},
        {"c-nota.xml", Invoice(kSecond, "5.25")}},
       {"cancelada", "cópia", "exportada"},
       1,
       5.25},
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const FolderCase& c = cases[index];
    SCOPED_TRACE(c.what);
    // The view keeps adding to these lists, so without clearing them a case would also see the
    // messages and errors of the cases before it.
    view.messages.clear();
    view.fileErrorPaths.clear();
    const app::RunOutcome outcome = Run(c.files, 0, "caso" + std::to_string(index));
    EXPECT_EQ(outcome.rowsWritten, c.rows);
    EXPECT_TRUE(outcome.refused.empty());
    EXPECT_TRUE(view.fileErrorPaths.empty());
    const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
    ASSERT_EQ(sheets.size(), 2u);
    const testsupport::ReadSheet& report = sheets[0];
    // The sum is taken from the cells of the data rows, which start at row 2 under the header, so
    // it checks the total cell independently of the outcome's count.
    double sum = 0;
    for (int row = 2; row < 2 + c.rows; ++row) {
      sum += report.cells.at({row, kTotalColumn}).value;
    }
    EXPECT_FALSE(report.Has(2 + c.rows, kTotalColumn)) << "no row is left over";
    // The total stands three rows below the first empty row: with one data row it is in row 6,
    // with two in row 7.
    const testsupport::ReadCell& total = report.cells.at({2 + c.rows + 3, kTotalColumn});
    EXPECT_DOUBLE_EQ(total.value, c.total);
    EXPECT_DOUBLE_EQ(sum, c.total);
    std::vector<std::string> situations;
    // The header takes row 1, so file number i, counted from zero, is on row i + 2.
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      situations.push_back(sheets[1].Text(static_cast<int>(i) + 2, kSituationColumn));
    }
    EXPECT_EQ(situations, c.situations);
    ASSERT_FALSE(view.messages.empty());
    // A run that saves ends by asking whether to open the report, so the result is the message
    // before the last. Searching backwards from position 0 makes this a test of the beginning
    // alone, since the saved path and the counts follow.
    EXPECT_EQ(view.messages[view.messages.size() - 2].rfind(
                  "Alerta|64|Dados exportados para Excel com sucesso!\n", 0),
              0u)
        << view.messages[view.messages.size() - 2];
  }
}

// A second file of an invoice whose row would differ is refused, names both files, and leaves
// the first file's row as it was.
TEST_F(RealFolderFixture, ACopyThatDiffersNeedsAction) {
  // Both files carry one key but 10.00 against 11.00. The name order makes a.xml the first and
  // b.xml the one refused.
  const app::RunOutcome outcome =
      Run({{"a.xml", Invoice(kFirst, "10.00")}, {"b.xml", Invoice(kFirst, "11.00")}});
  ASSERT_EQ(outcome.refused.size(), 1u);
  EXPECT_EQ(outcome.refused[0].reason,
            "A nota " + kFirst + " aparece com valores diferentes em a.xml e b.xml.");
  EXPECT_EQ(view.fileErrorPaths, std::vector<std::string>{folder / "b.xml"});
  EXPECT_EQ(outcome.rowsWritten, 1);
  const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
  // With one data row the total is in row 6. It stays at 10, where counting both files would give
  // 21.
  EXPECT_EQ(sheets[0].cells.at({6, kTotalColumn}).value, 10.0);
  // Row 3 is b.xml, the second file, and column 8 holds the same reason as the outcome.
  EXPECT_EQ(sheets[1].Text(3, kSituationColumn), "recusado");
  EXPECT_EQ(sheets[1].Text(3, 8), outcome.refused[0].reason);
}

// Every kind of file has its situation in the files sheet, in listing order, in either layout;
// the report's sheet stays first and active with the exported rows alone.
TEST_F(RealFolderFixture, TheFilesSheetAccountsForEveryFile) {
  // Each file stands for one situation. 05.xml repeats 01.xml exactly, so it is a copy and not a
  // conflict. No full invoice has the key kThird, so the cancellation in 06.xml takes nothing out,
  // and 08.xml remains a summary.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"01.xml", Invoice(kFirst, "1234.50")},
      {"02.xml", Invoice(kSecond, "2.00", "", "100", "2")},
      {"03.xml", Invoice("35240305570714000825550010000001041000001043", "3.00", "", "101")},
      {"04.xml", Invoice("35240305570714000825550010000001051000001050", "4.00", "", "110")},
      {"05.xml", Invoice(kFirst, "1234.50")},
      {"06.xml", NfeDocument(Event(kThird))},
      {"07.xml", NfeDocument(Event(kSecond, "110110"))},
      {"08.xml", NfeDocument(testsupport::SummaryXml(kThird, "2024-03-05T09:07:00-03:00", "7.00"))},
      {"09.xml", NfeDocument(R"(<NFe><infNFe Id="NFe1"/></NFe>)")},
      {"10.xml", R"(<?xml version="1.0"?><planilha/>)"},
  };
  const std::vector<std::string> situations = {
      "exportada",
      "exportada, ambiente de homologação",
      "cancelada",
      "denegada",
      "cópia",
      "evento de cancelamento",
      "outro documento: carta de correção (evento 110110)",
      "resumo",
      "recusado",
      "outro documento: XML de outro tipo (planilha)",
  };
  // The second pass writes the same ten files over themselves and replaces the report, so the
  // layout is all that changes.
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    view.messages.clear();
    const app::RunOutcome outcome = Run(files, layout);
    // The counts cover the ten files once each: 2 rows, 1 cancelled, 1 denied, 1 copy, 3 other
    // documents (06, 07 and 10) and 2 refused (08 and 09).
    EXPECT_EQ(outcome.rowsWritten, 2);
    EXPECT_EQ(outcome.cancelled, 1);
    EXPECT_EQ(outcome.denied, 1);
    EXPECT_EQ(outcome.copies, 1);
    EXPECT_EQ(outcome.otherDocuments, 3);
    ASSERT_EQ(outcome.refused.size(), 2u);
    EXPECT_EQ(outcome.refused[0].reason, "resumo: o XML completo da nota ainda não foi baixado");
    // Refused files change the kind of closing message from the plain alert to a summary.
    EXPECT_EQ(view.messages[view.messages.size() - 2],
              "summary|Dados exportados para Excel: 2 notas exportadas, 2 arquivos recusados.\n"
              "2 notas exportadas; 1 cancelada, fora dos totais; 1 denegada, fora dos totais; 1 "
              "cópia; 3 outros documentos.\nPlanilha salva em " +
                  out / "r.xlsx");

    const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Planilha1");
    EXPECT_TRUE(sheets[0].active);
    EXPECT_EQ(sheets[0].freezePanes, "A2");
    // The key is in column 8 in both layouts. Row 4 must be empty because only 01.xml and 02.xml
    // are exported.
    EXPECT_EQ(sheets[0].Text(2, 8), kFirst);
    EXPECT_EQ(sheets[0].Text(3, 8), kSecond);
    EXPECT_FALSE(sheets[0].Has(4, 1));

    const testsupport::ReadSheet& listed = sheets[1];
    EXPECT_EQ(listed.name, "Arquivos");
    EXPECT_FALSE(listed.active);
    EXPECT_EQ(listed.freezePanes, "A2");
    // Eight columns, A to H, and eleven rows: the header and one for each of the ten files.
    EXPECT_EQ(listed.autoFilter, "A1:H11");
    for (int column = 1; column <= 8; ++column) {
      EXPECT_TRUE(listed.cells.at({1, column}).bold) << column;
    }
    EXPECT_EQ(listed.Text(1, 7), "Valor da nota");
    for (std::size_t i = 0; i < files.size(); ++i) {
      const int row = static_cast<int>(i) + 2;
      EXPECT_EQ(listed.Text(row, 1), files[i].first);
      EXPECT_EQ(listed.Text(row, kSituationColumn), situations[i]) << files[i].first;
    }
    // A key has 44 digits, far more than the number type of a spreadsheet can hold exactly, so as
    // a number it would lose its last digits.
    const testsupport::ReadCell& key = listed.cells.at({2, 3});
    EXPECT_FALSE(key.number);
    EXPECT_EQ(key.text, kFirst);
    EXPECT_FALSE(listed.cells.at({2, 4}).number) << "the invoice number is a text";
    // The value, unlike the key, must be a number for the sheet to sort and add it.
    const testsupport::ReadCell& value = listed.cells.at({2, 7});
    EXPECT_TRUE(value.number);
    EXPECT_DOUBLE_EQ(value.value, 1234.5);
    EXPECT_EQ(value.format, "0.00");
    // Rows are two ahead of the index in files: row 6 is 05.xml, row 4 is 03.xml and row 9 is
    // 08.xml, whose value is listed although the file is refused.
    EXPECT_EQ(listed.Text(6, 8), "cópia de 01.xml");
    EXPECT_EQ(listed.Text(4, 8), "cancelada: cStat 101 em 03.xml");
    EXPECT_DOUBLE_EQ(listed.cells.at({9, 7}).value, 7.0);
  }
}

// A folder of documents that give no row saves nothing, and says what it held.
TEST_F(RealFolderFixture, NoRowSavesNothing) {
  // The event is read first and cancels the only invoice, so no row is left to save.
  const app::RunOutcome outcome =
      Run({{"a.xml", NfeDocument(Event(kFirst))}, {"b.xml", Invoice(kFirst, "1.00")}});
  EXPECT_EQ(outcome.rowsWritten, 0);
  EXPECT_FALSE(outcome.saved);
  EXPECT_FALSE(std::filesystem::exists(out / "r.xlsx"));
  // Nothing was saved, so there is no question about opening the report and the result is the last
  // message. No file was refused either, which keeps it a plain alert.
  EXPECT_EQ(view.messages.back(),
            "Alerta|64|Nenhuma nota foi exportada: o relatório não foi gravado.\n0 notas "
            "exportadas; 1 cancelada, fora dos totais; 0 cópias; 1 outro documento.");
}

}  // namespace

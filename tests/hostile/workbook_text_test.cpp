// Every text that reaches a saved workbook is one the file can hold: a reader independent of the
// writer opens it and shows what was typed, with U+FFFD where the text was not valid.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "base/error.h"
#include "hostile_support.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/cell_entry.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::TempFolder;

const std::string kReplacement = "\xEF\xBF\xBD";

struct TypedText {
  std::string typed;
  std::string shown;  // by a reader of the saved file
};

const std::vector<TypedText> kTexts = {
    {"Emp\xFFresa", "Emp" + kReplacement + "resa"},
    {"cortado \xC3", "cortado " + kReplacement},
    {"sobra \x80\x80", "sobra " + kReplacement + kReplacement},
    {"longo demais \xC0\xAF", "longo demais " + kReplacement + kReplacement},
    {"metade de par \xED\xA0\x80", "metade de par " + kReplacement + kReplacement + kReplacement},
    {"nao caractere \xEF\xBF\xBE\xEF\xBF\xBF", "nao caractere " + kReplacement + kReplacement},
    {"controle \x01\x1F", "controle " + kReplacement + kReplacement},
    {std::string("nulo \0 meio", 11), "nulo " + kReplacement + " meio"},
    {"'\x02"
     "0001",
     kReplacement + "0001"},
    {"tab\tlinha\nfim", "tab\tlinha\nfim"},
    {"JOSÉ – “aspas” € \xF0\x9F\x98\x80", "JOSÉ – “aspas” € \xF0\x9F\x98\x80"},
};

TEST(WorkbookText, EveryTypedTextSavesAsAFileThatOpensAndShowsItRepaired) {
  TempFolder out;
  auto application = sheet::MemoryServerFactory({','})();
  auto workbook = application->WorkbooksAdd();
  auto worksheet = workbook->Worksheets(1);
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    worksheet->SetCell(static_cast<int>(i) + 1, 1, kTexts[i].typed);
  }
  worksheet->SetCell(1, 2, "a_x0041_b _X0041_ _x00G1_");
  // A file name is bytes to the system; the workbook's title taken from it must still be text.
  const std::string path = out / "relat\xF3rio.xlsx";
  workbook->SaveAs(path);

  const auto sheet = testsupport::ReadXlsx(path);
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    EXPECT_EQ(sheet.Text(static_cast<int>(i) + 1, 1), kTexts[i].shown) << "row " << i + 1;
  }
  // Only the form a workbook decodes as an escaped character is kept literal by an escape.
  EXPECT_NE(hostile::WorksheetXml(path).find(">a_x005F_x0041_b _X0041_ _x00G1_<"),
            std::string::npos);
}

TEST(WorkbookText, CellLimitCountsTheTextAsTheFileStoresIt) {
  // Each malformed byte stores as one U+FFFD, each "_xHHHH_" as thirteen characters.
  EXPECT_NO_THROW(sheet::EnterCellText(std::string(32767, '\x80'), ','));
  EXPECT_THROW(sheet::EnterCellText(std::string(32768, '\x80'), ','), base::Error);
  std::string escapes;
  for (int i = 0; i < 2520; ++i) {
    escapes += "_x0041_";
  }
  EXPECT_NO_THROW(sheet::EnterCellText(escapes + std::string(7, 'a'), ','));  // 32,767
  EXPECT_THROW(sheet::EnterCellText(escapes + std::string(8, 'a'), ','), base::Error);
  std::string scratch;
  const std::string_view plain = "sem mudança";
  EXPECT_EQ(sheet::WorkbookText(plain, scratch).data(), plain.data()) << "the text itself";
}

TEST(WorkbookText, TooLongTextOfTheLastInvoiceFailsItAndLeavesNoPartialRow) {
  TempFolder folder;
  TempFolder out;
  testsupport::InvoiceFixture fits;
  fits.nNF = "1";
  fits.xNome = std::string(32767, 'c');
  testsupport::WriteFile(folder / "a.xml", testsupport::AuthorisedInvoiceXml(fits));
  testsupport::InvoiceFixture tooLong;
  tooLong.nNF = "2";
  tooLong.xNome = std::string(32766, 'c') + "çç";
  testsupport::WriteFile(folder / "b.xml", testsupport::AuthorisedInvoiceXml(tooLong));

  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
  view.folder = folder.Path();
  view.report = out / "r.xlsx";
  const app::RunOutcome outcome = run.btnExtrairClick();

  ASSERT_EQ(view.messages.size(), 3u);
  EXPECT_EQ(view.messages[0],
            "Ocorreu um erro: O texto é maior do que uma célula comporta (32767 caracteres).");
  EXPECT_EQ(outcome.rowsWritten, 1);
  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(2, 2), fits.xNome);
  for (int column = 1; column <= 8; ++column) {
    EXPECT_FALSE(sheet.Has(3, column)) << "column " << column << " of the failed invoice stayed";
  }
}

}  // namespace

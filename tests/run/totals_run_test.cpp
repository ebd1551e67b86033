#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

struct TotalsRun : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  testsupport::ReadSheet Run(const std::string& reportName, int layout = 0) {
    view.folder = folder.Path();
    view.report = out / reportName;
    view.layout = layout;
    run.btnExtrairClick();
    return testsupport::ReadXlsx(out / reportName);
  }
};

InvoiceFixture WithIcms(const std::string& vICMS, const std::string& vNF) {
  InvoiceFixture invoice;
  invoice.totals["vICMS"] = vICMS;
  invoice.totals["vNF"] = vNF;
  return invoice;
}

TEST_F(TotalsRun, AnalyticBlockStandsBelowTheDataWithAnEmptyRowBetween) {
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml(WithIcms("10", "100.10")));
  WriteFile(folder / "2.xml", AuthorisedInvoiceXml(WithIcms("5.5", "0.015")));
  const auto sheet = Run("r.xlsx");
  for (int column = 1; column <= 29; ++column) {
    EXPECT_FALSE(sheet.Has(4, column)) << column;
    EXPECT_FALSE(sheet.Has(5, column)) << column;
  }
  EXPECT_EQ(sheet.Text(6, 10), "Total Somado ICMS");
  EXPECT_EQ(sheet.Text(6, 29), "Total Somado de Totas NFs");
  EXPECT_FALSE(sheet.Has(6, 9));
  EXPECT_EQ(sheet.Text(7, 10), "15.5");
  EXPECT_EQ(sheet.Text(7, 29), "100.12");
  EXPECT_EQ(sheet.Text(7, 19), "200");
  EXPECT_FALSE(sheet.Has(7, 9));
  EXPECT_EQ(run.Report().Linha(), 7);
  EXPECT_EQ(run.Report().UltimaLinha(), 7);
  EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(TotalsRun, SyntheticBlockCoversColumnsTenToTwentyThree) {
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml(WithIcms("1.25", "3")));
  const auto sheet = Run("r.xlsx", 1);
  EXPECT_EQ(sheet.Text(5, 10), "Total Somado ICMS");
  EXPECT_EQ(sheet.Text(5, 23), "Total Somado de Totas NFs");
  EXPECT_EQ(sheet.Text(6, 10), "1.25");
  EXPECT_EQ(sheet.Text(6, 23), "3");
  for (int row = 4; row <= 6; ++row) {
    for (int column : {1, 9, 24}) {
      EXPECT_FALSE(sheet.Has(row, column)) << row << "," << column;
    }
  }
}

// A run whose invoices all fail after the workbook exists saves nothing, however far below an
// earlier run left its totals row.
TEST_F(TotalsRun, AllFailingRunAfterAnEarlierRunSavesNothing) {
  for (const char* name : {"1.xml", "2.xml", "3.xml", "4.xml"}) {
    WriteFile(folder / name, AuthorisedInvoiceXml(WithIcms("1", "1")));
  }
  Run("a.xlsx");
  ASSERT_EQ(run.Report().UltimaLinha(), 9);

  InvoiceFixture unreadable = WithIcms("1", "1");
  unreadable.totals["vProd"] = "<b>1</b>";
  for (const char* name : {"1.xml", "2.xml", "3.xml", "4.xml"}) {
    WriteFile(folder / name, AuthorisedInvoiceXml(unreadable));
  }
  view.messages.clear();
  view.folder = folder.Path();
  view.report = out / "b.xlsx";
  const app::RunOutcome outcome = run.btnExtrairClick();
  EXPECT_FALSE(outcome.saved);
  EXPECT_FALSE(std::filesystem::exists(out / "b.xlsx"));
  for (const std::string& message : view.messages) {
    EXPECT_EQ(message.find("Erro ao converter"), std::string::npos) << message;
  }
}

// With no worksheet reached in the run there is nothing to total: no error, nothing saved.
TEST_F(TotalsRun, RunWithoutAWorkbookWritesNoTotals) {
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  Run("a.xlsx");
  WriteFile(folder / "1.xml", "<nfeProc>");
  view.messages.clear();
  view.folder = folder.Path();
  view.report = out / "b.xlsx";
  const app::RunOutcome outcome = run.btnExtrairClick();
  ASSERT_EQ(view.messages.size(), 2u);
  EXPECT_EQ(view.messages[0].rfind("Ocorreu um erro: ", 0), 0u);
  EXPECT_EQ(view.messages[1], "summary|Nenhuma nota foi exportada: o relatório não foi gravado.");
  EXPECT_FALSE(outcome.saved);
}

}  // namespace

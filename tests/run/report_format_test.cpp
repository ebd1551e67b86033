/*
 * Runs an extraction of two invoices in each layout and reads the saved workbook back to check its
 * formatting, filter and print setup.
 */
#include <filesystem>
#include <string>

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

InvoiceFixture WithTotal(const std::string& vNF) {
  InvoiceFixture invoice;
  invoice.totals["vNF"] = vNF;
  return invoice;
}

// Every layout's report, read back: its header bold and frozen, the filter over the header and
// the data rows but not the totals, money and totals with a thousands separator, and a landscape
// print one page wide that repeats the header.
TEST(ReportFormat, EveryLayoutFreezesAndFiltersItsHeaderAndPrintsOnePageWide) {
  // The money column is the last one, so columns is both the count of header cells and the index
  // of that column, and lastLetter is the same column in letters: 29 is AC and 23 is W.
  struct Case {
    int layout;
    int columns;
    std::string lastLetter;
  };
  for (const Case& layout : {Case{0, 29, "AC"}, Case{1, 23, "W"}}) {
    SCOPED_TRACE(layout.layout);
    TempFolder folder;
    TempFolder out;
    // One value is large enough to need thousands separators and the other has only cents.
    // Together they make 1234567.75.
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml(WithTotal("1234567.5")));
    WriteFile(folder / "2.xml", AuthorisedInvoiceXml(WithTotal("0.25")));
    ScriptedView view;
    view.folder = folder.Path();
    view.report = out / "r.xlsx";
    view.layout = layout.layout;
    app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
    run.btnExtrairClick();
    const testsupport::ReadSheet sheet = testsupport::ReadXlsx(out / "r.xlsx");

    for (int column = 1; column <= layout.columns; ++column) {
      EXPECT_TRUE(sheet.cells.at({1, column}).bold) << column;
    }
    EXPECT_FALSE(sheet.cells.at({2, 1}).bold);
    EXPECT_EQ(sheet.freezePanes, "A2");
    // Two invoices fill rows 2 and 3, so the range ends at row 3 while the totals wait in row 7.
    EXPECT_EQ(sheet.autoFilter, "A1:" + layout.lastLetter + "3");
    EXPECT_EQ(sheet.orientation, "landscape");
    EXPECT_TRUE(sheet.fitToPage);
    EXPECT_EQ(sheet.fitToWidth, 1);
    // Zero sets no limit on the height, so a long report runs over as many pages as it needs.
    EXPECT_EQ(sheet.fitToHeight, 0);
    EXPECT_EQ(sheet.printTitleRows, "$1:$1");

    const testsupport::ReadCell& money = sheet.cells.at({2, layout.columns});
    EXPECT_DOUBLE_EQ(money.value, 1234567.5) << "the format leaves the value as it was";
    EXPECT_EQ(money.format, "#,##0.00");
    const testsupport::ReadCell& total = sheet.cells.at({7, layout.columns});
    EXPECT_DOUBLE_EQ(total.value, 1234567.75);
    EXPECT_EQ(total.format, "#,##0.00");
    EXPECT_FALSE(sheet.cells.at({7, layout.columns}).bold);
  }
}

}  // namespace

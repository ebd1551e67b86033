// Saved workbooks of several worksheets, with the settings a report's header row and printing
// need, read back by an independent reader (openpyxl, through the host's Python).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "archive/zip_archive.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"
#include "xml/byte_buffer.h"

namespace sheet {
namespace {

using testsupport::ReadCell;
using testsupport::ReadSheet;

const std::string kKey = "35240612345678000190650010000001231000001234";
const std::string kDateTimeFormat = "dd/mm/yyyy hh:mm";

// The report's first sheet as the run fills it, with none of the newer settings.
void FillReport(Worksheet& sheet) {
  sheet.SetCell(1, 1, "Numero da NF-e/NFC-e");
  sheet.SetCell(1, 2, "Valor da NF-e/NFC-e");
  sheet.SetCell(1, 3, "CNPJ");
  sheet.SetCell(2, 1, "123");
  sheet.SetCellNumber(2, 2, 749.2, NumberFormat::TwoDecimals);
  sheet.SetCell(2, 3, "12345678000190");
  sheet.SetColumnWidth(1, 28);
  sheet.SetCellsHorizontalAlignment(kCentred);
}

// A centred summary whose bold header row stays in view over filtered rows, printed landscape
// one page wide with the header on every page.
void FillSummary(Worksheet& sheet) {
  sheet.SetCellsHorizontalAlignment(kCentred);
  sheet.SetCell(1, 1, "Emitente");
  sheet.SetCell(1, 2, "CNPJ");
  sheet.SetCell(1, 3, "Emissão");
  sheet.SetCell(1, 4, "Total");
  sheet.SetCellNumber(1, 5, 1234.5, NumberFormat::TwoDecimals);
  const std::string cnpjs[] = {"00123456000190", "12345678000190", "07.123.456/0001-90"};
  const DateTime dates[] = {
      {2024, 3, 5, 9, 7, 0}, {1900, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}};
  const double totals[] = {1234567.891, 0.5, -42};
  for (int i = 0; i < 3; ++i) {
    sheet.SetCell(i + 2, 1, "Comércio " + std::to_string(i + 1) + " Ltda");
    sheet.SetCellText(i + 2, 2, cnpjs[i]);
    sheet.SetCellDateTime(i + 2, 3, dates[i]);
    sheet.SetCellNumber(i + 2, 4, totals[i], NumberFormat::ThousandsTwoDecimals);
  }
  sheet.SetCellText(5, 2, kKey);
  sheet.SetRowBold(1, true);
  sheet.FreezePanes(1, 0);
  sheet.SetAutoFilter(1, 1, 4, 4);
  sheet.SetPageSetup({true, 1, 1});
}

// An uncentred sheet whose second row is bold, with rows and columns frozen, two title rows and
// two pages across; a row made bold and then regular again is regular.
void FillItems(Worksheet& sheet) {
  sheet.SetCell(1, 1, "Itens");
  sheet.SetCell(2, 1, "Data");
  sheet.SetCellDateTime(2, 2, {1900, 2, 28, 23, 59, 59});
  sheet.SetCellDateTime(3, 2, {1900, 3, 1, 0, 0, 1});
  sheet.SetCellNumber(3, 3, 15, NumberFormat::General);
  sheet.SetRowBold(2, true);
  sheet.SetRowBold(3, true);
  sheet.SetRowBold(3, false);
  sheet.FreezePanes(2, 3);
  sheet.SetAutoFilter(2, 1, 6, 3);
  sheet.SetPageSetup({false, 2, 2});
}

// A worksheet's panes, filter and print settings in one line, for comparing whole.
std::string SettingsOf(const ReadSheet& sheet) {
  return "freeze " + sheet.freezePanes + "; filter " + sheet.autoFilter + "; " + sheet.orientation +
         "; fit " + (sheet.fitToPage ? "on " : "off ") + std::to_string(sheet.fitToWidth) + "x" +
         std::to_string(sheet.fitToHeight) + "; titles " + sheet.printTitleRows;
}

const ReadCell& CellOf(const ReadSheet& sheet, int row, int column) {
  static const ReadCell kEmpty;
  const auto found = sheet.cells.find({row, column});
  return found == sheet.cells.end() ? kEmpty : found->second;
}

TEST(WorksheetsSave, EveryWorksheetGoesOutInOrderWithItsOwnSettings) {
  testsupport::TempFolder folder;
  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  FillReport(*workbook->Worksheets(1));
  FillSummary(*workbook->WorksheetsAdd("Resumo por emitente"));
  FillItems(*workbook->WorksheetsAdd("Itens d'água & <notas>"));
  const std::string path = folder / "relatorio.xlsx";
  workbook->SaveAs(path);

  const std::vector<ReadSheet> sheets = testsupport::ReadXlsxSheets(path);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].name, "Planilha1");
  EXPECT_EQ(sheets[1].name, "Resumo por emitente");
  EXPECT_EQ(sheets[2].name, "Itens d'água & <notas>");
  EXPECT_TRUE(sheets[0].active);
  EXPECT_FALSE(sheets[1].active);
  EXPECT_FALSE(sheets[2].active);

  const ReadSheet& report = sheets[0];
  EXPECT_EQ(SettingsOf(report), "freeze ; filter ; ; fit off 1x1; titles ");
  for (const auto& [place, cell] : report.cells) {
    EXPECT_FALSE(cell.bold) << place.first << "," << place.second;
    EXPECT_EQ(cell.alignment, "center") << place.first << "," << place.second;
  }
  EXPECT_EQ(CellOf(report, 2, 2).format, "0.00");
  EXPECT_TRUE(CellOf(report, 2, 3).number) << "typed, a CNPJ without a leading zero is a number";

  const ReadSheet& summary = sheets[1];
  EXPECT_EQ(SettingsOf(summary), "freeze A2; filter A1:D4; landscape; fit on 1x0; titles $1:$1");
  for (int column = 1; column <= 5; ++column) {
    const ReadCell& header = CellOf(summary, 1, column);
    EXPECT_TRUE(header.bold) << column;
    EXPECT_EQ(header.alignment, "center") << column;
  }
  EXPECT_EQ(CellOf(summary, 1, 5).format, "0.00") << "a bold number keeps its format";
  EXPECT_TRUE(CellOf(summary, 1, 5).number);
  EXPECT_FALSE(CellOf(summary, 2, 1).bold);
  const std::string cnpjs[] = {"00123456000190", "12345678000190", "07.123.456/0001-90"};
  const std::string dates[] = {"2024-03-05T09:07:00", "1900-01-01T00:00:00", "9999-12-31T23:59:59"};
  const double totals[] = {1234567.891, 0.5, -42};
  for (int i = 0; i < 3; ++i) {
    const ReadCell& cnpj = CellOf(summary, i + 2, 2);
    EXPECT_FALSE(cnpj.number || cnpj.dateTime) << cnpjs[i];
    EXPECT_EQ(cnpj.text, cnpjs[i]);
    const ReadCell& date = CellOf(summary, i + 2, 3);
    EXPECT_TRUE(date.dateTime) << dates[i];
    EXPECT_EQ(date.text, dates[i]);
    EXPECT_EQ(date.format, kDateTimeFormat);
    EXPECT_EQ(date.alignment, "center");
    const ReadCell& total = CellOf(summary, i + 2, 4);
    EXPECT_TRUE(total.number);
    EXPECT_EQ(total.value, totals[i]);
    EXPECT_EQ(total.format, "#,##0.00");
  }
  EXPECT_FALSE(CellOf(summary, 5, 2).number);
  EXPECT_EQ(CellOf(summary, 5, 2).text, kKey);

  const ReadSheet& items = sheets[2];
  EXPECT_EQ(SettingsOf(items), "freeze D3; filter A2:C6; portrait; fit on 2x0; titles $1:$2");
  EXPECT_FALSE(CellOf(items, 1, 1).bold);
  EXPECT_TRUE(CellOf(items, 2, 1).bold);
  EXPECT_EQ(CellOf(items, 2, 1).alignment, "");
  EXPECT_TRUE(CellOf(items, 2, 2).bold);
  EXPECT_EQ(CellOf(items, 2, 2).text, "1900-02-28T23:59:59");
  EXPECT_EQ(CellOf(items, 2, 2).format, kDateTimeFormat);
  EXPECT_FALSE(CellOf(items, 3, 2).bold);
  EXPECT_EQ(CellOf(items, 3, 2).text, "1900-03-01T00:00:01");
  EXPECT_EQ(CellOf(items, 3, 3).format, "General");
}

// The part at name inside the saved file at path, as it is stored; empty when there is none.
std::string PartOf(const std::string& path, const std::string& name) {
  const std::unique_ptr<archive::ZipArchive> saved = archive::ZipArchive::OpenFile(path);
  for (const archive::ZipMember& member : saved->Members()) {
    if (member.name == name) {
      xml::ByteBuffer bytes;
      saved->ReadMember(member, bytes);
      return std::string(bytes.View());
    }
  }
  return {};
}

// The style number of every cell in a worksheet's XML, by reference; 0 for a cell without one.
std::map<std::string, int> StylesOf(const std::string& sheetXml) {
  std::map<std::string, int> styles;
  const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"(?: s="([0-9]+)")?)re");
  for (std::sregex_iterator found(sheetXml.begin(), sheetXml.end(), cell), end; found != end;
       ++found) {
    styles[(*found)[1]] = (*found)[2].matched ? std::stoi((*found)[2]) : 0;
  }
  return styles;
}

// The library numbers a format when a row that uses it goes out, which is when the next row comes
// in, and a sheet's last row at the close, sheet after sheet. The save writes its sheets on two
// threads after numbering every format in that very order, so the file is the one that writing
// the sheets in turn makes: 0 is the library's default, then the first sheet's rows but the last,
// the second's, the first's last row, the second's last row.
TEST(WorksheetsSave, FormatsAreNumberedInTheOrderTheirRowsGoOut) {
  testsupport::TempFolder folder;
  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  auto report = workbook->Worksheets(1);
  report->SetCellsHorizontalAlignment(kCentred);
  report->SetCell(1, 1, "Nota");
  report->SetCellNumber(2, 1, 1.5, NumberFormat::TwoDecimals);
  report->SetCellDateTime(3, 1, {2024, 3, 5, 9, 7, 0});
  report->SetCellNumber(4, 1, 2.5, NumberFormat::ThousandsTwoDecimals);
  auto files = workbook->WorksheetsAdd("Arquivos");
  files->SetCell(1, 1, "Arquivo");
  files->SetRowBold(1, true);
  files->SetCellNumber(2, 1, 3.5, NumberFormat::TwoDecimals);
  files->SetCell(3, 1, "nota.xml");
  files->SetCellDateTime(3, 2, {2024, 3, 5, 9, 7, 0});
  // An empty text without a format is no cell to the library: row 3 stays the last to go out.
  files->SetCell(4, 1, "'");
  const std::string path = folder / "relatorio.xlsx";
  workbook->SaveAs(path);

  EXPECT_EQ(StylesOf(PartOf(path, "xl/worksheets/sheet1.xml")),
            (std::map<std::string, int>{{"A1", 1}, {"A2", 2}, {"A3", 3}, {"A4", 6}}));
  EXPECT_EQ(StylesOf(PartOf(path, "xl/worksheets/sheet2.xml")),
            (std::map<std::string, int>{{"A1", 4}, {"A2", 5}, {"A3", 0}, {"B3", 7}}));
}

}  // namespace
}  // namespace sheet

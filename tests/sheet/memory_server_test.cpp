#include "sheet/server/memory_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "invoice_fixture.h"
#include "base/error.h"

namespace sheet {
namespace {

struct Server {
  explicit Server(char separator = ',')
      : app(MemoryServerFactory(NumberSettings{separator})()),
        workbook(app->WorkbooksAdd()),
        sheet(workbook->Worksheets(1)) {}
  std::shared_ptr<Application> app;
  std::shared_ptr<Workbook> workbook;
  std::shared_ptr<Worksheet> sheet;
};

TEST(MemoryServer, HandsOutTheWorkbookAndItsOneWorksheet) {
  Server server;
  server.app->SetVisible(false);
  EXPECT_EQ(server.app->Workbooks(1), server.workbook);
  EXPECT_EQ(server.workbook->Worksheets(1), server.sheet);
  EXPECT_THROW(server.app->Workbooks(2), base::Error);
  EXPECT_THROW(server.app->Workbooks(0), base::Error);
  EXPECT_THROW(server.workbook->Worksheets(2), base::Error);

  // Each creation is a new application with its own workbooks.
  Server other;
  EXPECT_NE(other.app, server.app);
  other.sheet->SetCell(1, 1, "x");
  EXPECT_EQ(server.sheet->CellText(1, 1), "");
}

TEST(MemoryServer, ReadsCellsBackInTheUsersSeparator) {
  Server comma(',');
  Server point('.');
  for (Server* server : {&comma, &point}) {
    server->sheet->SetCell(2, 9, "1234,56");
    server->sheet->SetCell(2, 10, "1234.56");
    server->sheet->SetCell(2, 8, "'35200714200166000187550010000000071234567890");
  }
  EXPECT_EQ(comma.sheet->CellText(2, 9), "1234,56");
  EXPECT_EQ(comma.sheet->CellText(2, 10), "1234.56");
  EXPECT_EQ(point.sheet->CellText(2, 9), "1234,56");
  EXPECT_EQ(point.sheet->CellText(2, 10), "1234.56");
  EXPECT_EQ(comma.sheet->CellText(2, 8), "35200714200166000187550010000000071234567890");
  EXPECT_EQ(comma.sheet->CellText(3, 9), "");

  comma.sheet->SetCell(2, 9, "");
  EXPECT_EQ(comma.sheet->CellText(2, 9), "");
}

TEST(MemoryServer, UsedRangeCountsTheColumnsHoldingValues) {
  Server server;
  Worksheet& sheet = *server.sheet;
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 1) << "an empty sheet reports its first cell";

  sheet.SetColumnWidth(40, 28);
  sheet.SetColumnWidth("H", 50);
  sheet.SetCellsHorizontalAlignment(3);
  sheet.SetCell(5, 3, "");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 1) << "widths, alignment and empty texts add nothing";

  sheet.SetCell(4, 3, "x");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 1);
  sheet.SetCell(2, 5, "0,00");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 3) << "columns C to E";
  sheet.SetCell(1, 29, "Valor da NF-e/NFC-e");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 27);
  sheet.SetCell(9, 1, "'");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 29) << "an apostrophe alone still holds a text";

  sheet.SetCell(1, 29, "");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 5);
}

TEST(MemoryServer, NamesColumnsByLettersUpToXFD) {
  Server server;
  for (const char* letters : {"A", "H", "h", "Z", "AA", "AC", "XFD"}) {
    EXPECT_NO_THROW(server.sheet->SetColumnWidth(letters, 28)) << letters;
  }
  for (const char* letters : {"", "XFE", "ZZZ", "AAAA", "A1", "1", "Ç", " H", "H "}) {
    EXPECT_THROW(server.sheet->SetColumnWidth(letters, 28), base::Error) << '"' << letters << '"';
  }
  for (double width : {-1.0, 255.5, std::nan("")}) {
    EXPECT_THROW(server.sheet->SetColumnWidth(1, width), base::Error) << width;
  }
}

TEST(MemoryServer, RefusesCellsOutsideTheSheetAndChangesNothing) {
  Server server;
  Worksheet& sheet = *server.sheet;
  sheet.SetCell(1048576, 16384, "canto");
  EXPECT_EQ(sheet.CellText(1048576, 16384), "canto");
  sheet.SetCell(1, 1, "a");

  const std::vector<std::pair<int, int>> outside = {{0, 1},  {-1, 1},    {1048577, 1},       {1, 0},
                                                    {1, -5}, {1, 16385}, {2147483647, 16384}};
  for (const auto& [row, column] : outside) {
    EXPECT_THROW(sheet.SetCell(row, column, "x"), base::Error) << row << "," << column;
    EXPECT_THROW(sheet.CellText(row, column), base::Error) << row << "," << column;
  }
  for (int column : {0, -1, 16385}) {
    EXPECT_THROW(sheet.SetColumnWidth(column, 28), base::Error) << column;
  }
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 16384);
  EXPECT_EQ(sheet.CellText(1, 1), "a");

  try {
    sheet.SetCell(1048577, 1, "x");
    FAIL() << "no error";
  } catch (const base::Error& error) {
    EXPECT_NE(std::string(error.what()).find("1048577"), std::string::npos) << error.what();
  }
}

TEST(MemoryServer, AfterQuitEveryOperationRaises) {
  Server server;
  server.sheet->SetCell(2, 1, "15");
  std::shared_ptr<Workbook> second = server.app->WorkbooksAdd();
  server.app->Quit();

  testsupport::TempFolder folder;
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"SetVisible", [&] { server.app->SetVisible(false); }},
      {"WorkbooksAdd", [&] { server.app->WorkbooksAdd(); }},
      {"Workbooks", [&] { server.app->Workbooks(1); }},
      {"Quit", [&] { server.app->Quit(); }},
      {"Worksheets", [&] { server.workbook->Worksheets(1); }},
      {"Worksheets of another workbook", [&] { second->Worksheets(1); }},
      {"SaveAs", [&] { server.workbook->SaveAs(folder / "depois.xlsx"); }},
      {"UsedRange", [&] { server.sheet->UsedRangeColumnCount(); }},
      {"ColumnWidth", [&] { server.sheet->SetColumnWidth(1, 28); }},
      {"ColumnWidth by letter", [&] { server.sheet->SetColumnWidth("H", 50); }},
      {"HorizontalAlignment", [&] { server.sheet->SetCellsHorizontalAlignment(3); }},
      {"set Cells", [&] { server.sheet->SetCell(2, 1, "16"); }},
      {"get Cells", [&] { server.sheet->CellText(2, 1); }},
  };
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      ADD_FAILURE() << name << " acted after Quit";
    } catch (const base::Error& error) {
      EXPECT_STREQ(error.what(), "O aplicativo de planilha foi encerrado.") << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "depois.xlsx"));
}

}  // namespace
}  // namespace sheet

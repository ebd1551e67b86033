#include "sheet/server/memory_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "invoice_fixture.h"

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

// The message of the error that operation raises; "" when it raises none.
std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const base::Error& error) {
    return error.what();
  }
  return "";
}

TEST(MemoryServer, AddsWorksheetsAfterTheLastOne) {
  Server server;
  std::shared_ptr<Worksheet> summary = server.workbook->WorksheetsAdd("Resumo");
  std::shared_ptr<Worksheet> items = server.workbook->WorksheetsAdd("Itens");
  EXPECT_EQ(server.workbook->Worksheets(1), server.sheet);
  EXPECT_EQ(server.workbook->Worksheets(2), summary);
  EXPECT_EQ(server.workbook->Worksheets(3), items);
  EXPECT_THROW(server.workbook->Worksheets(4), base::Error);

  EXPECT_EQ(ErrorOf([&] { server.workbook->WorksheetsAdd("planilha1"); }),
            "Já existe uma planilha chamada \"Planilha1\".");
  EXPECT_EQ(ErrorOf([&] { server.workbook->WorksheetsAdd("RESUMO"); }),
            "Já existe uma planilha chamada \"Resumo\".");
  EXPECT_NE(ErrorOf([&] { server.workbook->WorksheetsAdd("a/b"); }), "");
  EXPECT_THROW(server.workbook->Worksheets(4), base::Error) << "a refused name adds nothing";

  // Each worksheet has cells of its own, and each workbook its own names.
  summary->SetCell(1, 1, "total");
  EXPECT_EQ(server.sheet->CellText(1, 1), "");
  EXPECT_EQ(summary->CellText(1, 1), "total");
  EXPECT_NO_THROW(server.app->WorkbooksAdd()->WorksheetsAdd("Resumo"));
}

TEST(MemoryServer, TextCellsKeepWhatTypingWouldTurnIntoNumbers) {
  Server server;
  Worksheet& sheet = *server.sheet;
  const std::string texts[] = {"1,50",
                               "-0",
                               "0,0",
                               "12345678000190",
                               "00123456000190",
                               "35200714200166000187550010000000071234567890",
                               "'15"};
  int row = 1;
  for (const std::string& text : texts) {
    sheet.SetCellText(row, 1, text);
    sheet.SetCell(row, 2, text);
    EXPECT_EQ(sheet.CellText(row, 1), text);
    ++row;
  }
  // Typed, the first three became numbers and the apostrophe left.
  EXPECT_EQ(sheet.CellText(1, 2), "1,5");
  EXPECT_EQ(sheet.CellText(2, 2), "0");
  EXPECT_EQ(sheet.CellText(3, 2), "0");
  EXPECT_EQ(sheet.CellText(7, 2), "15");

  sheet.SetCellText(1, 1, "");
  EXPECT_EQ(sheet.CellText(1, 1), "");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 2);
  EXPECT_THROW(sheet.SetCellText(1, 1, std::string(32768, 'a')), base::Error);
  EXPECT_THROW(sheet.SetCellText(0, 1, "x"), base::Error);
}

TEST(MemoryServer, DateTimeCellsReadBackAsWrittenAndRefuseDatesThatDoNotExist) {
  Server server;
  Worksheet& sheet = *server.sheet;
  sheet.SetCellDateTime(2, 5, {2024, 3, 5, 9, 7, 0});
  sheet.SetCellDateTime(3, 5, {9999, 12, 31, 23, 59, 59});
  EXPECT_EQ(sheet.CellText(2, 5), "05/03/2024 09:07:00");
  EXPECT_EQ(sheet.CellText(3, 5), "31/12/9999 23:59:59");

  EXPECT_EQ(ErrorOf([&] {
              sheet.SetCellDateTime(2, 5, {2023, 2, 29, 10, 0, 0});
            }),
            "Data e hora inválidas: 29/02/2023 10:00:00 (os anos vão de 1900 a 9999).");
  EXPECT_THROW(sheet.SetCellDateTime(2, 5, {1899, 12, 31, 0, 0, 0}), base::Error);
  EXPECT_THROW(sheet.SetCellDateTime(2, 5, {2024, 3, 5, 24, 0, 0}), base::Error);
  EXPECT_THROW(sheet.SetCellDateTime(2, 0, {2024, 3, 5, 0, 0, 0}), base::Error);
  EXPECT_EQ(sheet.CellText(2, 5), "05/03/2024 09:07:00") << "a refused value changes nothing";
}

TEST(MemoryServer, RowPaneFilterAndPrintSettingsStayInsideTheSheet) {
  Server server;
  Worksheet& sheet = *server.sheet;
  EXPECT_NO_THROW(sheet.SetRowBold(1, true));
  EXPECT_NO_THROW(sheet.SetRowBold(1048576, false));
  EXPECT_NO_THROW(sheet.FreezePanes(1048575, 16383));
  EXPECT_NO_THROW(sheet.FreezePanes(0, 0));
  EXPECT_NO_THROW(sheet.SetAutoFilter(1, 1, 1, 1));
  EXPECT_NO_THROW(sheet.SetAutoFilter(1, 1, 1048576, 16384));
  EXPECT_NO_THROW(sheet.SetPageSetup({true, 32767, 1048576}));

  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"bold row 0", [&] { sheet.SetRowBold(0, true); }},
      {"bold row 1048577", [&] { sheet.SetRowBold(1048577, true); }},
      {"negative frozen rows", [&] { sheet.FreezePanes(-1, 0); }},
      {"negative frozen columns", [&] { sheet.FreezePanes(0, -1); }},
      {"every row frozen", [&] { sheet.FreezePanes(1048576, 0); }},
      {"every column frozen", [&] { sheet.FreezePanes(0, 16384); }},
      {"filter from row 0", [&] { sheet.SetAutoFilter(0, 1, 5, 5); }},
      {"filter past the last column", [&] { sheet.SetAutoFilter(1, 1, 5, 16385); }},
      {"filter rows reversed", [&] { sheet.SetAutoFilter(5, 1, 4, 5); }},
      {"filter columns reversed", [&] { sheet.SetAutoFilter(1, 5, 5, 4); }},
      {"negative pages",
       [&] {
         sheet.SetPageSetup({false, -1, 0});
       }},
      {"too many pages",
       [&] {
         sheet.SetPageSetup({false, 32768, 0});
       }},
      {"negative title rows",
       [&] {
         sheet.SetPageSetup({false, 0, -1});
       }},
      {"more title rows than rows",
       [&] {
         sheet.SetPageSetup({false, 0, 1048577});
       }},
  };
  for (const auto& [name, operation] : refused) {
    EXPECT_NE(ErrorOf(operation), "") << name;
  }
  EXPECT_EQ(ErrorOf([&] { sheet.FreezePanes(-1, 0); }),
            "Quantidade de linhas congeladas inválida: use de 0 a 1048575.");
  EXPECT_EQ(ErrorOf([&] { sheet.SetAutoFilter(5, 1, 4, 5); }),
            "O intervalo do filtro termina antes de começar.");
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

// Deleted rows take their values with them, rows below move up with theirs (numbers, and texts in
// and out of the cell), and the used range forgets a column only its deleted cells held.
TEST(MemoryServer, DeletedRowsMoveTheRowsBelowUp) {
  Server server;
  Worksheet& sheet = *server.sheet;
  const std::string longText(40, 'x');
  for (int row = 1; row <= 6; ++row) {
    sheet.SetCellText(row, 1, "linha " + std::to_string(row));
    sheet.SetCellNumber(row, 2, row + 0.5, NumberFormat::TwoDecimals);
  }
  sheet.SetCellText(3, 9, longText);
  sheet.SetCellText(5, 3, longText + "5");
  sheet.DeleteRows({});
  EXPECT_EQ(sheet.CellText(6, 1), "linha 6");
  sheet.DeleteRows({2, 3, 6});
  EXPECT_EQ(sheet.CellText(1, 1), "linha 1");
  EXPECT_EQ(sheet.CellText(2, 1), "linha 4");
  EXPECT_EQ(sheet.CellText(3, 1), "linha 5");
  EXPECT_EQ(sheet.CellText(3, 2), "5,5");
  EXPECT_EQ(sheet.CellText(3, 3), longText + "5");
  EXPECT_EQ(sheet.CellText(4, 1), "");
  EXPECT_EQ(sheet.UsedRangeColumnCount(), 3) << "column I held only a deleted row's text";
  sheet.SetCellText(4, 1, "nova");
  EXPECT_EQ(sheet.CellText(4, 1), "nova");

  EXPECT_THROW(sheet.DeleteRows({3, 2}), base::Error);
  EXPECT_THROW(sheet.DeleteRows({2, 2}), base::Error);
  EXPECT_THROW(sheet.DeleteRows({0}), base::Error);
  EXPECT_EQ(sheet.CellText(2, 1), "linha 4") << "a refused list deletes nothing";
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
      {"WorksheetsAdd", [&] { server.workbook->WorksheetsAdd("Resumo"); }},
      {"set Cells as text", [&] { server.sheet->SetCellText(2, 1, "16"); }},
      {"set Cells as a number", [&] { server.sheet->SetCellNumber(2, 1, 16, {}); }},
      {"set Cells as a date",
       [&] {
         server.sheet->SetCellDateTime(2, 1, {2024, 3, 5});
       }},
      {"Font.Bold", [&] { server.sheet->SetRowBold(1, true); }},
      {"FreezePanes", [&] { server.sheet->FreezePanes(1, 0); }},
      {"AutoFilter", [&] { server.sheet->SetAutoFilter(1, 1, 2, 2); }},
      {"PageSetup", [&] { server.sheet->SetPageSetup({}); }},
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

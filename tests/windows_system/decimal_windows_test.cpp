// Under the Brazilian Portuguese locale of Windows the C library reads and prints numbers with a
// decimal comma: parsing must not depend on it, and the saved cells must hold "1234.56".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "sheet/totals/currency.h"
#include "xlsx_cells.h"

namespace {

// Sets the process locale for the test's duration, as a program that follows the user's settings
// does at start.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

TEST(WindowsDecimals, ParsingAndSavedCellsIgnoreTheCommaLocale) {
  ProcessLocale locale("Portuguese_Brazil.1252");
  ASSERT_TRUE(locale.Active());
  // The trap is there: the C library stops at the point.
  ASSERT_EQ(std::strtod("1234.56", nullptr), 1234.0);

  EXPECT_EQ(sheet::ParseCellNumber("1234.56"), 1234.56);
  EXPECT_EQ(sheet::ParseCellNumber("1234,56"), std::nullopt);

  testsupport::TempFolder folder;
  const std::string report = folder / "decimais.xlsx";
  auto app = sheet::MemoryServerFactory({','})();
  auto workbook = app->WorkbooksAdd();
  auto worksheet = workbook->Worksheets(1);
  worksheet->SetCell(1, 1, "1234,56");
  worksheet->SetCellNumber(1, 2, 1234.56, sheet::NumberFormat::TwoDecimals);
  worksheet->SetCellNumber(1, 3, 0.1, sheet::NumberFormat::General);
  EXPECT_EQ(worksheet->CellText(1, 1), "1234,56");
  workbook->SaveAs(report);

  // A cell saved as "1234,56" is no number to any reader: openpyxl refuses the file.
  const testsupport::ReadSheet saved = testsupport::ReadXlsx(report);
  for (int column : {1, 2}) {
    ASSERT_TRUE(saved.Has(1, column));
    EXPECT_TRUE(saved.cells.at({1, column}).number) << column;
    EXPECT_EQ(saved.Text(1, column), "1234.56") << column;
  }
  EXPECT_EQ(saved.Text(1, 3), "0.1");
}

}  // namespace

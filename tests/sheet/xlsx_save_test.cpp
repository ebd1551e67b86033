#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace sheet {
namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// One typed cell of the round-trip workbook and what an independent reader must find in the
// file: kind "number" (expected is a JSON number), "text" or "quoted" (a text), or "empty".
struct TypedCell {
  int row;
  int column;
  std::string typed;
  std::string kind;
  std::string expected;
};

const std::string kKey = "35240612345678000190650010000001231000001234";

std::vector<TypedCell> ReportCells() {
  std::vector<TypedCell> cells;
  for (int column = 1; column <= 29; ++column) {
    std::string header = "Coluna " + std::to_string(column);
    if (column == 5) {
      header = "Data da Emissão";
    } else if (column == 12) {
      header = "Valor do ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino";
    }
    cells.push_back({1, column, header, "text", header});
  }
  for (int row = 2; row <= 4; ++row) {
    const std::vector<TypedCell> data = {
        {row, 1, "123", "number", "123"},
        {row, 2, "Comércio & Filhos <Ltda>", "text", "Comércio & Filhos <Ltda>"},
        {row, 5, "2024-03-05T09:07:00-03:00", "text", "2024-03-05T09:07:00-03:00"},
        {row, 6, "SP", "text", "SP"},
        {row, 7, "00", "text", "00"},
        {row, 8, "'" + kKey, "quoted", kKey},
        {row, 9, "1234,56", "number", "1234.56"},
        {row, 10, "0,00", "number", "0"},
        {row, 11, "15", "number", "15"},
        {row, 12, "-1,24", "number", "-1.24"},
        {row, 13, "1.234,56", "text", "1.234,56"},
        {row, 14, "1234567890123456", "text", "1234567890123456"},
        {row, 15, "0,1", "number", "0.1"},
        {row, 29, "99999,99", "number", "99999.99"},
    };
    cells.insert(cells.end(), data.begin(), data.end());
  }
  cells.push_back({6, 8, "'", "empty", ""});
  cells.push_back({7, 8, "'0012", "quoted", "0012"});
  cells.push_back({1000, 2, "fim \"aspas\" \\ barra", "text", "fim \"aspas\" \\ barra"});
  return cells;
}

// Fills a worksheet as the report's sheet preparation does: every cell typed as text, columns
// 1 to 29 at 28, H at 50, the whole sheet centred.
void FillReport(Worksheet& sheet) {
  for (const TypedCell& cell : ReportCells()) {
    sheet.SetCell(cell.row, cell.column, cell.typed);
  }
  for (int column = 1; column <= 29; ++column) {
    sheet.SetColumnWidth(column, 28);
  }
  sheet.SetCellsHorizontalAlignment(3);
  sheet.SetColumnWidth("H", 50);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + '"';
}

std::string ReportExpectations(const std::string& title) {
  std::string cells;
  std::string quoted;
  for (const TypedCell& cell : ReportCells()) {
    const std::string value = cell.kind == "number"  ? cell.expected
                              : cell.kind == "empty" ? "null"
                                                     : JsonString(cell.expected);
    const std::string kind = cell.kind == "quoted" ? "text" : cell.kind;
    cells += (cells.empty() ? "" : ",") + std::string("[") + std::to_string(cell.row) + "," +
             std::to_string(cell.column) + "," + JsonString(kind) + "," + value + "]";
    if (cell.typed.front() == '\'') {
      quoted += (quoted.empty() ? "\"H" : ",\"H") + std::to_string(cell.row) + "\"";
    }
  }
  return "{\"sheet\":\"Planilha1\",\"title\":" + JsonString(title) +
         ",\"max_row\":1000,\"max_column\":29,\"centred\":true,\"cells\":[" + cells +
         "],\"widths\":[[\"A\",28],[\"B\",28],[\"H\",50],[\"AC\",28]]," +
         "\"centred_columns\":[\"A\",\"H\",\"AD\",\"XFD\"],\"quoted\":[" + quoted + "]}";
}

// Runs the independent reader over a saved workbook; true when every expectation holds.
bool CheckedByOpenpyxl(const std::string& workbook, const std::string& expectations) {
  const std::string command = std::string(EXTRAIR_PYTHON) + " '" + WORKBOOK_CHECKER + "' '" +
                              workbook + "' '" + expectations + "'";
  std::fflush(nullptr);
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SaveAndCheckReport(const TempFolder& folder) {
  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  FillReport(*workbook->Worksheets(1));
  const std::string path = folder / "Relatorio de XMLs - 05-03-2024 09-07.xlsx";
  workbook->SaveAs(path);
  const std::string expectations = folder / "expected.json";
  WriteFile(expectations, ReportExpectations("Relatorio de XMLs - 05-03-2024 09-07"));
  EXPECT_TRUE(CheckedByOpenpyxl(path, expectations)) << "openpyxl disagrees with " << path;
}

TEST(XlsxSave, AnIndependentReaderFindsEveryCellWidthAndAlignment) {
  TempFolder folder;
  SaveAndCheckReport(folder);
}

// Sets the process locale for the test's duration, as a desktop application does at start.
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

TEST(XlsxSave, NumbersAreWrittenInTheFilesNotationUnderACommaLocale) {
  ProcessLocale locale("pt_BR.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "locale pt_BR.UTF-8 is not installed (scripts/dependencias.sh generates it)";
  }
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%.2f", 1.5);
  ASSERT_STREQ(formatted, "1,50") << "the comma locale is not in effect";
  TempFolder folder;
  SaveAndCheckReport(folder);

  // Sheets after the first are written on a thread of their own, in the same notation; a sheet's
  // last row goes out at the close, on the first thread, so it is not the row that tells.
  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  workbook->Worksheets(1)->SetCellNumber(1, 1, 1.5, NumberFormat::TwoDecimals);
  auto files = workbook->WorksheetsAdd("Arquivos");
  files->SetCellNumber(2, 1, 1234.56, NumberFormat::TwoDecimals);
  files->SetCell(3, 1, "fim");
  const std::string path = folder / "duas.xlsx";
  workbook->SaveAs(path);
  const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(path);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].Text(1, 1), "1.5");
  EXPECT_EQ(sheets[1].Text(2, 1), "1234.56");
}

TEST(XlsxSave, ReplacesAnExistingFileAndLeavesNothingElse) {
  TempFolder folder;
  const std::string path = folder / "relatorio.xlsx";
  WriteFile(path, "versão anterior");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, "15");
  workbook->SaveAs(path);
  // Any extension still gets a workbook.
  const std::string other = folder / "relatorio.txt";
  workbook->SaveAs(other);

  for (const std::string& saved : {path, other}) {
    EXPECT_EQ(ReadFile(saved).substr(0, 4), std::string("PK\x03\x04", 4)) << saved;
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"relatorio.txt", "relatorio.xlsx"}));
}

// Every path below a folder with its content; a folder reads as "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    content[entry.path().string()] =
        entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
  }
  return content;
}

// Makes a folder immutable, so that not even root can create a file in it, until destroyed.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(std::string path) : path_(std::move(path)) {
    active_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~ImmutableFolder() {
    if (active_) {
      std::system(("chattr -i '" + path_ + "'").c_str());
    }
  }
  bool Active() const { return active_; }

 private:
  std::string path_;
  bool active_ = false;
};

struct FailedSave {
  std::string name;
  std::string target;  // inside the test's folder
  std::string reason;
};

void PrintTo(const FailedSave& c, std::ostream* out) {
  *out << c.target;
}

class XlsxSaveFailure : public testing::TestWithParam<FailedSave> {};

TEST_P(XlsxSaveFailure, RaisesNamingPathAndReasonAndTouchesNothing) {
  const FailedSave& c = GetParam();
  TempFolder folder;
  std::filesystem::create_directory(folder / "somente-leitura");
  WriteFile(folder / "somente-leitura/relatorio.xlsx", "relatório anterior, intacto");
  std::filesystem::create_directory(folder / "pasta.xlsx");
  WriteFile(folder / "pasta.xlsx/dentro.txt", "conteúdo da pasta");
  WriteFile(folder / "arquivo", "um arquivo comum");
  ImmutableFolder readOnly(folder / "somente-leitura");
  if (c.name == "ReadOnlyFolder" && !readOnly.Active()) {
    GTEST_SKIP() << "chattr +i is not available here, so no folder refuses root's writes";
  }

  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, "1234,56");
  const auto before = Snapshot(folder.Path());
  const std::string target = folder / c.target;
  try {
    workbook->SaveAs(target);
    ADD_FAILURE() << "the save to " << target << " succeeded";
  } catch (const base::Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(target), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  EXPECT_EQ(Snapshot(folder.Path()), before);
  EXPECT_EQ(workbook->Worksheets(1)->CellText(1, 1), "1234,56") << "the workbook stays usable";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, XlsxSaveFailure,
    testing::Values(FailedSave{"MissingFolder", "nao-existe/relatorio.xlsx", "a pasta não existe"},
                    FailedSave{"ReadOnlyFolder", "somente-leitura/relatorio.xlsx",
                               "a pasta não permite gravação"},
                    FailedSave{"PathIsAFolder", "pasta.xlsx", "o caminho indica uma pasta"},
                    FailedSave{"BelowARegularFile", "arquivo/relatorio.xlsx",
                               "uma parte do caminho não é uma pasta"}),
    [](const testing::TestParamInfo<FailedSave>& param) { return param.param.name; });

}  // namespace
}  // namespace sheet

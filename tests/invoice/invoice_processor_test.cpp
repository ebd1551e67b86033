#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "invoice/invoice_processor.h"
#include "invoice/report_columns.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

TEST(TextRule, ChangesTextsAsTheReportShowsThem) {
  const std::vector<std::tuple<invoice::TextRule, std::string, std::string>> cases = {
      {invoice::TextRule::kMoney, "1234.56", "1234,56"},
      {invoice::TextRule::kMoney, "0.00", "0,00"},
      {invoice::TextRule::kMoney, "15", "15"},
      {invoice::TextRule::kMoney, "", ""},
      {invoice::TextRule::kMoney, "1.234.5", "1,234,5"},
      {invoice::TextRule::kAsIs, " Nome  ", " Nome  "},
      {invoice::TextRule::kKey, " 3524 \t", "' 3524 \t"},
      {invoice::TextRule::kKeyTrimmed, " 3524 \t\r\n", "' 3524"},
      {invoice::TextRule::kKey, "", "'"},
      {invoice::TextRule::kKeyTrimmed, "", "'"},
  };
  std::string out = "previous";
  for (const auto& [rule, text, expected] : cases) {
    invoice::ApplyTextRule(rule, text, out);
    EXPECT_EQ(out, expected) << "text [" << text << "]";
  }
}

TEST(MoneyValue, ReadsXmlDecimalsWhateverTheLocaleAndNothingElse) {
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"953.36", 953.36},
      {"0.00", 0.0},
      {"15", 15.0},
      {"-1.5", -1.5},
      {"+2.", 2.0},
      {".5", 0.5},
      {" 749.2\n", 749.2},
      {"1234567890123.45", 1234567890123.45},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1,5", std::nullopt},
      {"1.234.5", std::nullopt},
      {"1e3", std::nullopt},
      {"NaN", std::nullopt},
      {"--1", std::nullopt},
      {"12345678901234.567", std::nullopt},  // 17 digits would not survive a double
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(invoice::MoneyValue(text), expected) << "[" << text << "]";
  }
}

TEST(ReportColumns, LayoutsShareTheirFirstEightColumnsAndEndWithTheInvoiceTotal) {
  const auto analytic = invoice::ReportColumns(invoice::kAnalyticLayout);
  const auto synthetic = invoice::ReportColumns(invoice::kSyntheticLayout);
  ASSERT_EQ(analytic.size(), 29u);
  ASSERT_EQ(synthetic.size(), 23u);
  EXPECT_TRUE(invoice::ReportColumns(3).empty());
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(analytic[i].header, synthetic[i].header);
  }
  for (std::size_t i = 0; i < synthetic.size(); ++i) {
    EXPECT_EQ(synthetic[i].column, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(analytic.back().node, &invoice::InvoiceReader::ValorTotNf);
  EXPECT_EQ(synthetic.back().node, &invoice::InvoiceReader::ValorTotNf);
  EXPECT_EQ(synthetic[7].rule, invoice::TextRule::kKeyTrimmed);
  EXPECT_EQ(analytic[7].rule, invoice::TextRule::kKey);
}

// A worksheet that refuses to write one column of the data rows while armed, and otherwise
// passes every call to the built-in server.
class RefusingWorksheet : public sheet::Worksheet {
 public:
  explicit RefusingWorksheet(std::shared_ptr<sheet::Worksheet> inner) : inner_(std::move(inner)) {}
  int refusedColumn = 0;
  std::optional<int> UsedRangeColumnCount() override { return inner_->UsedRangeColumnCount(); }
  void SetColumnWidth(int column, double width) override { inner_->SetColumnWidth(column, width); }
  void SetColumnWidth(std::string_view letters, double width) override {
    inner_->SetColumnWidth(letters, width);
  }
  void SetCellsHorizontalAlignment(int value) override {
    inner_->SetCellsHorizontalAlignment(value);
  }
  void SetCell(int row, int column, std::string_view text) override {
    if (row > 1 && column == refusedColumn && !text.empty()) {
      throw base::Error("célula recusada");
    }
    inner_->SetCell(row, column, text);
  }
  void SetCellNumber(int row, int column, double value, sheet::NumberFormat format) override {
    Refuse(row, column);
    inner_->SetCellNumber(row, column, value, format);
  }
  void SetCellText(int row, int column, std::string_view text) override {
    Refuse(row, column);
    inner_->SetCellText(row, column, text);
  }
  void SetCellDateTime(int row, int column, const sheet::DateTime& value) override {
    Refuse(row, column);
    inner_->SetCellDateTime(row, column, value);
  }
  std::string CellText(int row, int column) override { return inner_->CellText(row, column); }
  void DeleteRows(const std::vector<int>& rows) override { inner_->DeleteRows(rows); }
  void SetRowBold(int row, bool bold) override { inner_->SetRowBold(row, bold); }
  void FreezePanes(int rows, int columns) override { inner_->FreezePanes(rows, columns); }
  void SetAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) override {
    inner_->SetAutoFilter(firstRow, firstColumn, lastRow, lastColumn);
  }
  void SetPageSetup(const sheet::PageSetup& setup) override { inner_->SetPageSetup(setup); }

 private:
  void Refuse(int row, int column) const {
    if (row > 1 && column == refusedColumn) {
      throw base::Error("célula recusada");
    }
  }
  std::shared_ptr<sheet::Worksheet> inner_;
};

// The built-in server whose first worksheet is a RefusingWorksheet.
class RefusingApplication : public sheet::Application {
 public:
  RefusingApplication() : inner_(sheet::MemoryServerFactory({','})()) {}
  void SetVisible(bool visible) override { inner_->SetVisible(visible); }
  std::shared_ptr<sheet::Workbook> WorkbooksAdd() override {
    workbook_ = std::make_shared<Workbook>(inner_->WorkbooksAdd());
    return workbook_;
  }
  std::shared_ptr<sheet::Workbook> Workbooks(int index) override {
    return index == 1 && workbook_ ? workbook_ : inner_->Workbooks(index);
  }
  void Quit() override { inner_->Quit(); }
  std::shared_ptr<RefusingWorksheet> Worksheet() const { return workbook_->worksheet; }

 private:
  struct Workbook : sheet::Workbook {
    explicit Workbook(std::shared_ptr<sheet::Workbook> innerBook)
        : inner(std::move(innerBook)),
          worksheet(std::make_shared<RefusingWorksheet>(inner->Worksheets(1))) {}
    std::shared_ptr<sheet::Worksheet> Worksheets(int index) override {
      return index == 1 ? worksheet : inner->Worksheets(index);
    }
    std::shared_ptr<sheet::Worksheet> WorksheetsAdd(std::string_view name) override {
      return inner->WorksheetsAdd(name);
    }
    void SaveAs(const std::string& path) override { inner->SaveAs(path); }
    std::shared_ptr<sheet::Workbook> inner;
    std::shared_ptr<RefusingWorksheet> worksheet;
  };
  std::shared_ptr<sheet::Application> inner_;
  std::shared_ptr<Workbook> workbook_;
};

// What a file gave, as the run receives it: "row", or "refused: " and the reason, or "copy of "
// the earlier file (and ", differs"), or "nothing".
std::string Told(const invoice::FileOutcome& outcome) {
  if (!outcome.copyOf.empty()) {
    return "copy of " + outcome.copyOf + (outcome.copyDiffers ? ", differs" : "");
  }
  if (outcome.written) {
    return outcome.refusal ? "row, refused too" : "row";
  }
  return outcome.refusal ? "refused: " + *outcome.refusal : "nothing";
}

struct ProcessorFixture : ::testing::Test {
  TempFolder folder;
  std::shared_ptr<RefusingApplication> application;  // the last one made
  invoice::ReportSheet report{[this] {
    application = std::make_shared<RefusingApplication>();
    return application;
  }};
  invoice::InvoiceReader reader;
  invoice::InvoiceProcessor processor{report, reader};

  std::string Write(const std::string& name, const std::string& xml) {
    WriteFile(folder / name, xml);
    return folder / name;
  }
  std::string Process(const std::string& path, int layout = 0) {
    return Told(processor.PProcessarXML(path, layout));
  }
};

TEST_F(ProcessorFixture, EmptyPathIsRefusedUnread) {
  EXPECT_EQ(Process(""), "refused: Nome do arquivo inválido.");
  EXPECT_EQ(reader.XMLLeitor, nullptr);
  EXPECT_FALSE(report.Attached());
  EXPECT_EQ(report.Linha(), 0);
}

TEST_F(ProcessorFixture, MalformedFirstFileStartsNoSpreadsheet) {
  const std::string told = Process(Write("a.xml", "<a><b></a>"));
  EXPECT_EQ(told.rfind("refused: ", 0), 0u) << told;
  EXPECT_NE(told.find("\r\nLine: 1\r\n<a><b></a>"), std::string::npos) << told;
  EXPECT_FALSE(report.Attached());
}

TEST_F(ProcessorFixture, UnreadableValueLeavesNoPartialRow) {
  InvoiceFixture bad;
  bad.totals["vProd"] = "<!-- revisar -->100.00";
  ASSERT_EQ(Process(Write("1.xml", AuthorisedInvoiceXml({}))), "row");
  EXPECT_EQ(Process(Write("2.xml", AuthorisedInvoiceXml(bad))),
            "refused: Element \"vProd\" does not contain a single text node");
  for (int column = 1; column <= 29; ++column) {
    EXPECT_EQ(report.Worksheet().CellText(3, column), "") << "column " << column;
  }
  EXPECT_EQ(report.Linha(), 3);
  EXPECT_EQ(report.UltimaLinha(), 3);
}

TEST_F(ProcessorFixture, FailedCellWriteClearsTheCellsOfThatRow) {
  ASSERT_EQ(Process(Write("1.xml", AuthorisedInvoiceXml({}))), "row");
  const std::shared_ptr<RefusingWorksheet> refusing = application->Worksheet();
  refusing->refusedColumn = 20;
  InvoiceFixture second;
  second.nNF = "2";
  EXPECT_EQ(Process(Write("2.xml", AuthorisedInvoiceXml(second))), "refused: célula recusada");
  for (int column = 1; column <= 29; ++column) {
    EXPECT_EQ(refusing->CellText(3, column), "") << "column " << column;
  }
  EXPECT_EQ(refusing->CellText(1, 1), "Numero da NF-e/NFC-e");
  refusing->refusedColumn = 0;
  EXPECT_EQ(Process(Write("3.xml", AuthorisedInvoiceXml(second))), "row");
  EXPECT_EQ(refusing->CellText(3, 1), "2");
  EXPECT_EQ(report.UltimaLinha(), 4);
}

TEST_F(ProcessorFixture, WritesTheRowInTheChosenLayout) {
  InvoiceFixture fixture;
  fixture.chNFe = "35240305570714000825550010000000011000000013  ";
  fixture.totals.erase("vFCPUFDest");
  fixture.totals["vICMSUFDest"] = "1234.56";
  ASSERT_EQ(Process(Write("1.xml", AuthorisedInvoiceXml(fixture)), 1), "row");
  sheet::Worksheet& sheet = report.Worksheet();
  EXPECT_EQ(sheet.CellText(1, 11), "Valor do ICMS de Partilha para a UF do Destinatário");
  EXPECT_EQ(sheet.CellText(2, 2), "Empresa Teste Ltda");
  EXPECT_EQ(sheet.CellText(2, 7), "00");
  EXPECT_EQ(sheet.CellText(2, 8), "35240305570714000825550010000000011000000013");
  EXPECT_EQ(sheet.CellText(2, 11), "1234,56");
  EXPECT_EQ(sheet.CellText(1, 24), "");
  EXPECT_EQ(report.Linha(), 3);
}

// A new run forgets the invoices of the last (the same invoice is a copy in one run, and gives a
// row again in the next) and keeps the
// document object; an invalid layout writes nothing and refuses nothing.
TEST_F(ProcessorFixture, EachRunKeepsTheDocumentObjectAndForgetsTheInvoices) {
  const std::string path = Write("1.xml", AuthorisedInvoiceXml({}));
  ASSERT_EQ(Process(path), "row");
  const xml::XmlDocument* document = reader.XMLLeitor.get();
  EXPECT_EQ(Process(path), "copy of 1.xml");
  processor.StartRun();
  EXPECT_EQ(Process(path, 1), "row");
  EXPECT_EQ(reader.XMLLeitor.get(), document);
  processor.StartRun();
  EXPECT_EQ(Process(path, 3), "nothing");
  EXPECT_EQ(report.UltimaLinha(), 4);
}

}  // namespace

namespace {

// An application whose first workbook cannot be added, though one exists behind it.
class WorkbookRefusingApplication : public sheet::Application {
 public:
  WorkbookRefusingApplication() : inner_(sheet::MemoryServerFactory({','})()) {
    workbook_ = inner_->WorkbooksAdd();
  }
  void SetVisible(bool visible) override { inner_->SetVisible(visible); }
  std::shared_ptr<sheet::Workbook> WorkbooksAdd() override { throw base::Error("pasta recusada"); }
  std::shared_ptr<sheet::Workbook> Workbooks(int) override { return workbook_; }
  void Quit() override { inner_->Quit(); }

 private:
  std::shared_ptr<sheet::Application> inner_;
  std::shared_ptr<sheet::Workbook> workbook_;
};

// An application left without a worksheet stays attached, and every later file is reported
// instead of reaching the missing worksheet.
TEST(InvoiceProcessorAttachment, HalfAttachedApplicationFailsEachFileCleanly) {
  TempFolder folder;
  invoice::InvoiceReader reader;
  invoice::ReportSheet report([] { return std::make_shared<WorkbookRefusingApplication>(); });
  invoice::InvoiceProcessor processor(report, reader);
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  EXPECT_EQ(Told(processor.PProcessarXML(folder / "1.xml", 0)), "refused: pasta recusada");
  EXPECT_TRUE(report.Attached());
  EXPECT_EQ(Told(processor.PProcessarXML(folder / "1.xml", 0)),
            "refused: A folha da planilha não está disponível.");

  invoice::ReportSheet noServerReport([] { return std::shared_ptr<sheet::Application>(); });
  invoice::InvoiceProcessor noServer(noServerReport, reader);
  EXPECT_EQ(Told(noServer.PProcessarXML(folder / "1.xml", 0)),
            "refused: Não foi possível iniciar o aplicativo de planilha.");
}

}  // namespace

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "invoice/invoice_processor.h"
#include "invoice/report_columns.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "base/error.h"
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
  const auto analytic = invoice::ReportColumns(sheet::kAnalyticLayout);
  const auto synthetic = invoice::ReportColumns(sheet::kSyntheticLayout);
  ASSERT_EQ(analytic.size(), 29u);
  ASSERT_EQ(synthetic.size(), 23u);
  EXPECT_TRUE(invoice::ReportColumns(2).empty());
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
    if (row > 1 && column == refusedColumn) {
      throw base::Error("célula recusada");
    }
    inner_->SetCellNumber(row, column, value, format);
  }
  std::string CellText(int row, int column) override { return inner_->CellText(row, column); }

 private:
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
    void SaveAs(const std::string& path) override { inner->SaveAs(path); }
    std::shared_ptr<sheet::Workbook> inner;
    std::shared_ptr<RefusingWorksheet> worksheet;
  };
  std::shared_ptr<sheet::Application> inner_;
  std::shared_ptr<Workbook> workbook_;
};

struct ProcessorFixture : ::testing::Test {
  TempFolder folder;
  ScriptedView view;
  std::shared_ptr<RefusingApplication> application;  // the last one made
  invoice::ReportSheet report{[this] {
    application = std::make_shared<RefusingApplication>();
    return application;
  }};
  invoice::InvoiceProcessor processor{report, view};

  std::string Write(const std::string& name, const std::string& xml) {
    WriteFile(folder / name, xml);
    return folder / name;
  }
};

TEST_F(ProcessorFixture, EmptyPathOnlyWarns) {
  EXPECT_FALSE(processor.PProcessarXML(""));
  EXPECT_EQ(view.messages, std::vector<std::string>{"Alerta|64|Nome do arquivo inválido."});
  EXPECT_EQ(processor.Reader().XMLLeitor, nullptr);
  EXPECT_FALSE(report.Attached());
  EXPECT_EQ(report.Linha(), 0);
}

TEST_F(ProcessorFixture, MalformedFirstFileStartsNoSpreadsheet) {
  EXPECT_FALSE(processor.PProcessarXML(Write("a.xml", "<a><b></a>")));
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind("Ocorreu um erro: ", 0), 0u);
  EXPECT_NE(view.messages[0].find("\r\nLine: 1\r\n<a><b></a>"), std::string::npos)
      << view.messages[0];
  EXPECT_FALSE(report.Attached());
}

TEST_F(ProcessorFixture, UnreadableValueLeavesNoPartialRow) {
  InvoiceFixture bad;
  bad.totals["vProd"] = "<!-- revisar -->100.00";
  ASSERT_TRUE(processor.PProcessarXML(Write("1.xml", AuthorisedInvoiceXml({}))));
  EXPECT_FALSE(processor.PProcessarXML(Write("2.xml", AuthorisedInvoiceXml(bad))));
  EXPECT_EQ(view.messages.back(),
            "Ocorreu um erro: Element \"vProd\" does not contain a single text node");
  for (int column = 1; column <= 29; ++column) {
    EXPECT_EQ(report.Worksheet().CellText(3, column), "") << "column " << column;
  }
  EXPECT_EQ(report.Linha(), 3);
  EXPECT_EQ(report.UltimaLinha(), 3);
}

TEST_F(ProcessorFixture, FailedCellWriteClearsTheCellsOfThatRow) {
  ASSERT_TRUE(processor.PProcessarXML(Write("1.xml", AuthorisedInvoiceXml({}))));
  const std::shared_ptr<RefusingWorksheet> refusing = application->Worksheet();
  refusing->refusedColumn = 20;
  InvoiceFixture second;
  second.nNF = "2";
  EXPECT_FALSE(processor.PProcessarXML(Write("2.xml", AuthorisedInvoiceXml(second))));
  EXPECT_EQ(view.messages.back(), "Ocorreu um erro: célula recusada");
  for (int column = 1; column <= 29; ++column) {
    EXPECT_EQ(refusing->CellText(3, column), "") << "column " << column;
  }
  EXPECT_EQ(refusing->CellText(1, 1), "Numero da NF-e/NFC-e");
  refusing->refusedColumn = 0;
  EXPECT_TRUE(processor.PProcessarXML(Write("3.xml", AuthorisedInvoiceXml(second))));
  EXPECT_EQ(refusing->CellText(3, 1), "2");
  EXPECT_EQ(report.UltimaLinha(), 4);
}

TEST_F(ProcessorFixture, WritesTheRowInTheChosenLayout) {
  InvoiceFixture fixture;
  fixture.chNFe = "35240305570714000825550010000000011000000013  ";
  fixture.totals.erase("vFCPUFDest");
  fixture.totals["vICMSUFDest"] = "1234.56";
  view.layout = 1;
  view.maximum = 10;
  ASSERT_TRUE(processor.PProcessarXML(Write("1.xml", AuthorisedInvoiceXml(fixture))));
  sheet::Worksheet& sheet = report.Worksheet();
  EXPECT_EQ(sheet.CellText(1, 11), "Valor do ICMS de Partilha para a UF do Destinatário");
  EXPECT_EQ(sheet.CellText(2, 2), "Empresa Teste Ltda");
  EXPECT_EQ(sheet.CellText(2, 7), "00");
  EXPECT_EQ(sheet.CellText(2, 8), "35240305570714000825550010000000011000000013");
  EXPECT_EQ(sheet.CellText(2, 11), "1234,56");
  EXPECT_EQ(sheet.CellText(1, 24), "");
  EXPECT_EQ(report.Linha(), 3);
  EXPECT_EQ(view.position, 1);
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
  ScriptedView view;
  invoice::ReportSheet report([] { return std::make_shared<WorkbookRefusingApplication>(); });
  invoice::InvoiceProcessor processor(report, view);
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  EXPECT_FALSE(processor.PProcessarXML(folder / "1.xml"));
  EXPECT_TRUE(report.Attached());
  EXPECT_FALSE(processor.PProcessarXML(folder / "1.xml"));
  EXPECT_EQ(view.messages, (std::vector<std::string>{
                               "Ocorreu um erro: pasta recusada",
                               "Ocorreu um erro: A folha da planilha não está disponível."}));

  invoice::ReportSheet noServerReport([] { return std::shared_ptr<sheet::Application>(); });
  invoice::InvoiceProcessor noServer(noServerReport, view);
  EXPECT_FALSE(noServer.PProcessarXML(folder / "1.xml"));
  EXPECT_EQ(view.messages.back(),
            "Ocorreu um erro: Não foi possível iniciar o aplicativo de planilha.");
}

}  // namespace

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "invoice/invoice_processor.h"
#include "invoice/report_columns.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

constexpr int kColumns = 49;

std::string Sample(const std::string& name) {
  return (std::filesystem::path(EXTRAIR_SAMPLES_DIR) / name).string();
}

// The complete layout's report of the files, in order, with its totals, saved and read back.
testsupport::ReadSheet CompleteReport(const std::vector<std::string>& paths) {
  TempFolder out;
  invoice::ReportSheet report{sheet::MemoryServerFactory({','})};
  invoice::InvoiceReader reader;
  invoice::InvoiceProcessor processor{report, reader};
  for (const std::string& path : paths) {
    const invoice::FileOutcome outcome = processor.PProcessarXML(path, invoice::kCompleteLayout);
    EXPECT_TRUE(outcome.written) << path << ": " << outcome.refusal.value_or("");
  }
  invoice::ColumnTotals totals;
  report.WriteTotals(invoice::kCompleteLayout, totals,
                     [](const std::string& text) { ADD_FAILURE() << text; });
  report.SaveAndQuit(out / "r.xlsx");
  return testsupport::ReadXlsx(out / "r.xlsx");
}

// Each shared sample's row, read from the files by hand: the 49 cells as the reader shows them
// (numbers in their shortest form, dates as YYYY-MM-DDTHH:MM:SS, "" for an empty cell).
const std::vector<std::pair<std::string, std::vector<std::string>>> kSampleRows = {
    {"nfelib-nfe_reforma_tributaria.xml",
     {"664350",
      "55",
      "1",
      "2025-07-01T10:00:01",
      "Saída",
      "Normal",
      "Vnd prod.est.opr.c/pr.suj.reg.sub.trib.cnd.sub.tri",
      "00127786000102",
      "Contribuinte A",
      "PA",
      "00127912000129",
      "Contribuinte B",
      "MG",
      "5405",
      "10",
      "15231207933914000154550010006643501427015088",
      "315230052780138",
      "exportada",
      "158106.35",
      "18972.77",
      "0",
      "",
      "",
      "",
      "0",
      "213443.57",
      "6640.46",
      "0",
      "0",
      "",
      "",
      "",
      "158106.35",
      "30",
      "20",
      "45.8",
      "0",
      "0",
      "0",
      "2295.71",
      "10574.15",
      "50",
      "164746.81",
      "",
      "2000.5",
      "50",
      "87.29",
      "1000",
      "5000"}},
    {"nfedanfe-35260632409620000175550010000047661421415064-procNFe.xml",
     {"4766",
      "55",
      "1",
      "2026-06-15T16:06:02",
      "Saída",
      "Normal",
      "Industrializacao Efetuada para Outra Empresa",
      "32409620000175",
      "MASION INDUSTRIA METALURGICA LTDA",
      "SP",
      "50188150000149",
      "POLIMETRI INDUSTRIA METALURGICA LTDA",
      "SP",
      "5124/5902",
      "51/50",
      "35260632409620000175550010000047661421415064",
      "135262359234513",
      "exportada",
      "19200",
      "0",
      "0",
      "",
      "",
      "",
      "0",
      "0",
      "0",
      "0",
      "0",
      "",
      "",
      "",
      "20869",
      "0",
      "0",
      "0",
      "0",
      "0",
      "0",
      "124.8",
      "576",
      "0",
      "20869",
      "",
      "0",
      "0",
      "0",
      "",
      "20869"}},
    {"nfelib-41170706117473000150550010000463202612756525-procNFe.xml",
     {"46320",
      "55",
      "1",
      "2017-07-12T09:45:50",
      "Saída",
      "Normal",
      "VENDA PRODUC.DO ESTABELEC",
      "06117473000150",
      "UNIMAKE SOLUCOES CORPORATIVAS LTDA",
      "PR",
      "27373722000148",
      "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
      "SP",
      "6101",
      "101",
      "41170706117473000150550010000463202612756525",
      "141170000487910",
      "exportada, ambiente de homologação",
      "0",
      "0",
      "0",
      "",
      "",
      "",
      "0",
      "0",
      "0",
      "0",
      "0",
      "",
      "",
      "",
      "84.9",
      "0",
      "0",
      "0",
      "0",
      "0",
      "0",
      "0",
      "0",
      "0",
      "84.9",
      "16.29",
      "",
      "",
      "",
      "",
      ""}},
    {"brnfe-with_proc.xml",
     {"4",
      "55",
      "1",
      "2016-12-27T16:39:22",
      "Saída",
      "Normal",
      "Venda",
      "08897094000155",
      "NEOHOME COMERCIO DE SISTEMAS PARA AUTOMACAO RESIDENCIAL LTDA",
      "SC",
      "90742403050",
      "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
      "RS",
      "6101",
      "102",
      "42170108897094000155550010000000051201601010",
      "342170000000903",
      "exportada, ambiente de homologação",
      "0",
      "0",
      "0",
      "",
      "",
      "",
      "",
      "0",
      "0",
      "",
      "",
      "",
      "",
      "",
      "1800",
      "100",
      "0",
      "199.5",
      "0",
      "0",
      "",
      "0",
      "0",
      "0",
      "1700.5",
      "157.87",
      "",
      "",
      "",
      "",
      ""}},
};

// The totals of the four rows above, column 19 onwards, summed by hand.
const std::vector<std::string> kSampleTotals = {
    "177306.35", "18972.77", "0",      "0",  "0",     "0",       "0",         "213443.57",
    "6640.46",   "0",        "0",      "0",  "0",     "0",       "180860.25", "130",
    "20",        "245.3",    "0",      "0",  "0",     "2420.51", "11150.15",  "50",
    "187401.21", "174.16",   "2000.5", "50", "87.29", "1000",    "25869"};

TEST(CompleteLayout, EveryColumnOfTheSharedSamplesAndTheirTotals) {
  std::vector<std::string> paths;
  for (const auto& [name, row] : kSampleRows) {
    paths.push_back(Sample(name));
  }
  const testsupport::ReadSheet sheet = CompleteReport(paths);
  const auto columns = invoice::ReportColumns(invoice::kCompleteLayout);
  ASSERT_EQ(columns.size(), static_cast<std::size_t>(kColumns));
  for (int column = 1; column <= kColumns; ++column) {
    EXPECT_EQ(sheet.Text(1, column), columns[column - 1].header);
    EXPECT_TRUE(sheet.cells.at({1, column}).bold) << column;
  }
  for (std::size_t i = 0; i < kSampleRows.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    for (int column = 1; column <= kColumns; ++column) {
      EXPECT_EQ(sheet.Text(row, column), kSampleRows[i].second[column - 1])
          << kSampleRows[i].first << " column " << column;
    }
  }
  // Rows 2-5 hold the invoices; then an empty row, the separator, the labels and the totals.
  EXPECT_EQ(sheet.Text(8, 19), "Total da Base de Cálculo do ICMS");
  EXPECT_EQ(sheet.Text(8, 46), "Total do IBS");
  EXPECT_EQ(sheet.Text(8, 47), "Total da CBS");
  for (int column = 19; column <= kColumns; ++column) {
    EXPECT_EQ(sheet.Text(9, column), kSampleTotals[column - 19]) << "total of column " << column;
    EXPECT_EQ(sheet.cells.at({9, column}).format, "#,##0.00") << column;
  }
  for (int column = 1; column < 19; ++column) {
    EXPECT_FALSE(sheet.Has(9, column)) << column;
  }

  // Identifiers are texts, money numbers with a thousands separator, the issue a date cell.
  for (const int column : {8, 11, 14, 15, 16, 17}) {
    EXPECT_FALSE(sheet.cells.at({2, column}).number) << column;
  }
  EXPECT_TRUE(sheet.cells.at({2, 4}).dateTime);
  EXPECT_EQ(sheet.cells.at({2, 4}).format, "dd/mm/yyyy hh:mm");
  EXPECT_TRUE(sheet.cells.at({2, 46}).number);
  EXPECT_EQ(sheet.cells.at({2, 46}).format, "#,##0.00");
  EXPECT_EQ(sheet.freezePanes, "A2");
  EXPECT_EQ(sheet.autoFilter, "A1:AW5");
  // The access key's 44 digits show whole in its own column, not in the issuer's below H.
  EXPECT_GT(sheet.widths.at(16), 45);
  EXPECT_LT(sheet.widths.at(8), 45);
}

// Items of different CFOPs and codes, repeated, in ICMS and ICMSSN groups: each value once, in
// the order first seen. The older layouts' dEmi is the date at midnight.
TEST(CompleteLayout, ItemCodesAreListedOnceInFirstSeenOrderAndDEmiIsADate) {
  const auto item = [](const std::string& cfop, const std::string& group,
                       const std::string& codeName, const std::string& code) {
    return "<det nItem=\"1\"><prod><CFOP>" + cfop + "</CFOP></prod><imposto><ICMS><" + group +
           "><orig>0</orig><" + codeName + ">" + code + "</" + codeName + "></" + group +
           "></ICMS></imposto></det>";
  };
  InvoiceFixture invoice;
  invoice.items = item("5102", "ICMS00", "CST", "00") + item("6108", "ICMSSN102", "CSOSN", "102") +
                  item("5102", "ICMS40", "CST", "41") + item(" 5405 ", "ICMS00", "CST", "00") +
                  item("6108", "ICMSSN500", "CSOSN", "500") + item("5102", "ICMSST", "CST", "60");
  std::string xml = AuthorisedInvoiceXml(invoice);
  const std::string dhEmi = "<dhEmi>" + invoice.dhEmi + "</dhEmi>";
  xml.replace(xml.find(dhEmi), dhEmi.size(), "<dEmi>2009-12-22</dEmi>");
  TempFolder folder;
  WriteFile(folder / "1.xml", xml);

  const testsupport::ReadSheet sheet = CompleteReport({folder / "1.xml"});
  EXPECT_EQ(sheet.Text(2, 14), "5102/6108/5405");
  EXPECT_EQ(sheet.Text(2, 15), "00/102/41/500/60");
  EXPECT_EQ(sheet.Text(2, 4), "2009-12-22T00:00:00");
  EXPECT_TRUE(sheet.cells.at({2, 4}).dateTime);
}

TEST(DateTimeValue, ReadsTheWallClockAsWrittenAndRefusesWhatIsNoDate) {
  using D = sheet::DateTime;
  const std::vector<std::pair<std::string, std::optional<D>>> cases = {
      {"2024-03-05T09:07:00-03:00", D{2024, 3, 5, 9, 7, 0}},
      {"2024-03-05T23:59:59+14:00", D{2024, 3, 5, 23, 59, 59}},
      {"2025-07-01T10:00:01-00:00", D{2025, 7, 1, 10, 0, 1}},
      {"2024-02-29T00:00:00Z", D{2024, 2, 29, 0, 0, 0}},
      {" 2009-12-22\n", D{2009, 12, 22, 0, 0, 0}},
      {"2024-03-05T09:07", D{2024, 3, 5, 9, 7, 0}},
      {"", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-03-05T24:00:00", std::nullopt},
      {"1899-12-31", std::nullopt},
      {"05/03/2024", std::nullopt},
      {"2024-03-05T09:07:00-0300", std::nullopt},
      {"2024-03-05 09:07:00", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(invoice::DateTimeValue(text), expected) << "[" << text << "]";
  }
}

TEST(TextRule, NamesDirectionAndPurposeAndTrimsTexts) {
  using invoice::TextRule;
  const std::vector<std::tuple<TextRule, std::string, std::string>> cases = {
      {TextRule::kDirection, "0", "Entrada"},
      {TextRule::kDirection, " 1 ", "Saída"},
      {TextRule::kDirection, "2", "2"},
      {TextRule::kPurpose, "1", "Normal"},
      {TextRule::kPurpose, "2", "Complementar"},
      {TextRule::kPurpose, "3", "Ajuste"},
      {TextRule::kPurpose, "4", "Devolução"},
      {TextRule::kPurpose, "5", "Nota de crédito"},
      {TextRule::kPurpose, "6", "Nota de débito"},
      {TextRule::kPurpose, "7", "7"},
      {TextRule::kPurpose, "", ""},
      {TextRule::kText, " 0012\n", "0012"},
  };
  std::string out;
  for (const auto& [rule, text, expected] : cases) {
    invoice::ApplyTextRule(rule, text, out);
    EXPECT_EQ(out, expected) << "[" << text << "]";
  }
}

}  // namespace

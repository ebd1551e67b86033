#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>

#include "bench/command_line.h"
#include "bench/corpus_generator.h"
#include "bench/fiscal_codes.h"
#include "bench/invoice_corpus.h"

namespace {

// Keys and registrations checked by hand or taken from authorised documents.
TEST(FiscalCodes, CheckDigitsMatchKnownNumbers) {
  EXPECT_EQ(bench::CnpjWithCheckDigits("112223330001"), "11222333000181");
  EXPECT_EQ(bench::CpfWithCheckDigits("111444777"), "11144477735");
  EXPECT_EQ(bench::CpfWithCheckDigits("529982247"), "52998224725");
  for (const std::string key : {"35260632409620000175550010000047661421415064",
                                "41170706117473000150550010000463202612756525"}) {
    EXPECT_EQ(bench::AccessKeyCheckDigit(std::string_view(key).substr(0, 43)), key[43]) << key;
  }
  // Remainders 0 and 1 both give the digit 0. Forty-two ones then d weigh 227 + 2d, which is
  // 0 (mod 11) for d = 2 and 1 for d = 8; d = 1 leaves 9, so the digit is 11 - 9.
  const std::string ones(42, '1');
  EXPECT_EQ(bench::AccessKeyCheckDigit(ones + "2"), '0');
  EXPECT_EQ(bench::AccessKeyCheckDigit(ones + "8"), '0');
  EXPECT_EQ(bench::AccessKeyCheckDigit(ones + "1"), '2');
}

TEST(CommandLine, ReadsCountsAndRejectsTheRest) {
  const std::map<std::string, std::optional<std::int64_t>> cases = {
      {"1000", 1000},
      {"100_000", 100000},
      {"1.000.000", 1000000},
      {"10k", 10000},
      {"1m", 1000000},
      {"0", 0},
      {"", std::nullopt},
      {"k", std::nullopt},
      {"-5", std::nullopt},
      {"12a", std::nullopt},
      {"99999999999999", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(bench::ParseCount(text), expected) << text;
  }
  EXPECT_EQ(bench::ParseCountList("1k,10k"), (std::vector<std::int64_t>{1000, 10000}));
  EXPECT_EQ(bench::ParseCountList("1k,,10k"), std::nullopt);
}

// Money with exactly two decimals, in cents.
std::int64_t Cents(pugi::xml_node node) {
  const std::string text = node.child_value();
  const std::size_t point = text.find('.');
  EXPECT_TRUE(point != std::string::npos && text.size() - point == 3)
      << node.name() << " = \"" << text << "\"";
  return std::stoll(text.substr(0, point)) * 100 + std::stoll(text.substr(point + 1));
}

// Sums one element's money over every item, wherever it sits under the item's path.
std::int64_t SumOverItems(pugi::xml_node infNFe, const char* xpath) {
  std::int64_t sum = 0;
  for (const pugi::xpath_node& found : infNFe.select_nodes(xpath)) {
    sum += Cents(found.node());
  }
  return sum;
}

class GeneratedCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ =
        std::filesystem::temp_directory_path() / ("corpus-test-" + std::to_string(::getpid()));
    summary_ = bench::GenerateCorpus(folder_.string(), kCount, 7);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  static constexpr std::int64_t kCount = 600;
  static inline std::filesystem::path folder_;
  static inline bench::CorpusSummary summary_;
};

TEST_F(GeneratedCorpus, EveryFileIsAnAuthorisedInvoiceWithAValidKeyAndConsistentTotals) {
  ASSERT_EQ(summary_.files, kCount);
  std::set<std::string> icmsGroups, pisGroups, models;
  int withDestStateTotals = 0;
  int withoutDestStateTotals = 0;
  std::int64_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto size = static_cast<std::size_t>(entry.file_size());
    EXPECT_GE(size, bench::InvoiceCorpus::kMinBytes);
    EXPECT_LE(size, bench::InvoiceCorpus::kMaxBytes);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(entry.path().c_str()));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "nfeProc");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.portalfiscal.inf.br/nfe");
    const pugi::xml_node infNFe = root.child("NFe").child("infNFe");
    const pugi::xml_node infProt = root.child("protNFe").child("infProt");
    EXPECT_STREQ(infProt.child_value("cStat"), "100");
    EXPECT_FALSE(std::string(infProt.child_value("dhRecbto")).empty());
    EXPECT_EQ(std::string(infProt.child_value("nProt")).size(), 15u);

    const std::string key = infProt.child_value("chNFe");
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(name, key + "-procNFe.xml");
    EXPECT_EQ(std::string(infNFe.attribute("Id").value()), "NFe" + key);
    EXPECT_EQ(bench::AccessKeyCheckDigit(std::string_view(key).substr(0, 43)), key[43]);
    const pugi::xml_node ide = infNFe.child("ide");
    const std::string dhEmi = ide.child_value("dhEmi");
    std::ostringstream expectedKey;
    expectedKey << ide.child_value("cUF") << dhEmi.substr(2, 2) << dhEmi.substr(5, 2)
                << infNFe.child("emit").child_value("CNPJ") << ide.child_value("mod")
                << std::string(3 - std::string(ide.child_value("serie")).size(), '0')
                << ide.child_value("serie")
                << std::string(9 - std::string(ide.child_value("nNF")).size(), '0')
                << ide.child_value("nNF") << ide.child_value("tpEmis") << ide.child_value("cNF")
                << ide.child_value("cDV");
    EXPECT_EQ(expectedKey.str(), key);
    models.insert(ide.child_value("mod"));

    const auto items = infNFe.select_nodes("det");
    EXPECT_GE(items.size(), 1u);
    EXPECT_LE(items.size(), static_cast<std::size_t>(bench::InvoiceCorpus::kMaxItems));
    for (const pugi::xpath_node& item : items) {
      icmsGroups.insert(item.node().child("imposto").child("ICMS").first_child().name());
      pisGroups.insert(item.node().child("imposto").child("PIS").first_child().name());
    }

    const pugi::xml_node tot = infNFe.child("total").child("ICMSTot");
    const std::pair<const char*, const char*> sums[] = {
        {"vBC", "det/imposto/ICMS/*/vBC"},
        {"vICMS", "det/imposto/ICMS/*/vICMS"},
        {"vICMSDeson", "det/imposto/ICMS/*/vICMSDeson"},
        {"vFCP", "det/imposto/ICMS/*/vFCP"},
        {"vBCST", "det/imposto/ICMS/*/vBCST"},
        {"vST", "det/imposto/ICMS/*/vICMSST"},
        {"vFCPST", "det/imposto/ICMS/*/vFCPST"},
        {"vFCPSTRet", "det/imposto/ICMS/*/vFCPSTRet"},
        {"vProd", "det/prod/vProd"},
        {"vFrete", "det/prod/vFrete"},
        {"vSeg", "det/prod/vSeg"},
        {"vDesc", "det/prod/vDesc"},
        {"vOutro", "det/prod/vOutro"},
        {"vIPI", "det/imposto/IPI/IPITrib/vIPI"},
        {"vPIS", "det/imposto/PIS/*/vPIS"},
        {"vCOFINS", "det/imposto/COFINS/*/vCOFINS"},
    };
    for (const auto& [total, itemPath] : sums) {
      EXPECT_EQ(Cents(tot.child(total)), SumOverItems(infNFe, itemPath)) << total;
    }
    if (tot.child("vICMSUFDest")) {
      ++withDestStateTotals;
      EXPECT_EQ(Cents(tot.child("vICMSUFDest")),
                SumOverItems(infNFe, "det/imposto/ICMSUFDest/vICMSUFDest"));
      EXPECT_EQ(Cents(tot.child("vFCPUFDest")),
                SumOverItems(infNFe, "det/imposto/ICMSUFDest/vFCPUFDest"));
      EXPECT_TRUE(tot.child("vICMSUFRemet"));
    } else {
      ++withoutDestStateTotals;
      EXPECT_FALSE(infNFe.select_node("det/imposto/ICMSUFDest"));
      EXPECT_FALSE(tot.child("vFCPUFDest") || tot.child("vICMSUFRemet"));
    }
    const std::int64_t vNF =
        Cents(tot.child("vProd")) - Cents(tot.child("vDesc")) - Cents(tot.child("vICMSDeson")) +
        Cents(tot.child("vST")) + Cents(tot.child("vFCPST")) + Cents(tot.child("vFrete")) +
        Cents(tot.child("vSeg")) + Cents(tot.child("vOutro")) + Cents(tot.child("vII")) +
        Cents(tot.child("vIPI")) + Cents(tot.child("vIPIDevol"));
    EXPECT_EQ(Cents(tot.child("vNF")), vNF);

    const pugi::xml_node signature = root.child("NFe").child("Signature");
    EXPECT_STREQ(signature.attribute("xmlns").value(), "http://www.w3.org/2000/09/xmldsig#");
    EXPECT_GT(
        std::string(signature.child("KeyInfo").child("X509Data").child_value("X509Certificate"))
            .size(),
        1800u);
    EXPECT_EQ(
        std::string(signature.child("SignedInfo").child("Reference").child_value("DigestValue")),
        std::string(infProt.child_value("digVal")));
  }
  EXPECT_EQ(files, kCount) << "two invoices share a key";
  EXPECT_EQ(icmsGroups, (std::set<std::string>{"ICMS00", "ICMS20", "ICMS40", "ICMS60", "ICMS70",
                                               "ICMS90", "ICMSSN102"}));
  EXPECT_EQ(pisGroups, (std::set<std::string>{"PISAliq", "PISNT", "PISOutr"}));
  EXPECT_EQ(models, (std::set<std::string>{"55", "65"}));
  EXPECT_GT(withDestStateTotals, 0);
  EXPECT_GT(withoutDestStateTotals, 0);
}

TEST(InvoiceCorpus, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  bench::InvoiceCorpus first(11, 1000);
  bench::InvoiceCorpus again(11, 1000);
  bench::InvoiceCorpus other(12, 1000);
  std::string a, b, c;
  for (const std::int64_t index : {0, 1, 499, 999}) {
    const std::string keyA = first.Write(index, a);
    const std::string keyB = again.Write(index, b);
    const std::string keyC = other.Write(index, c);
    EXPECT_EQ(keyA, keyB);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
  }
  // Writing in another order changes nothing: each invoice stands on its own.
  std::string backwards;
  again.Write(999, backwards);
  again.Write(1, backwards);
  first.Write(1, a);
  EXPECT_EQ(backwards, a);
}

TEST(CorpusGenerator, RefusesAFolderBelowARegularFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("corpus-file-" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  EXPECT_THROW(bench::GenerateCorpus((file / "sub").string(), 1, 1), std::runtime_error);
  std::filesystem::remove(file);
}

}  // namespace

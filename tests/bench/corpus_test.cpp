#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "bench/command_line.h"
#include "bench/corpus_generator.h"
#include "bench/fiscal_codes.h"
#include "bench/invoice_corpus.h"
#include "invoice/document_kind.h"
#include "xml/document.h"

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

// The bytes of the file at path.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(GeneratedCorpus, EveryInvoiceFileIsAnAuthorisedInvoiceWithAValidKeyAndConsistentTotals) {
  ASSERT_EQ(summary_.shape.invoices, kCount);
  std::set<std::string> icmsGroups, pisGroups, models;
  int withDestStateTotals = 0;
  int withoutDestStateTotals = 0;
  std::int64_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    if (!EndsWith(name, "-procNFe.xml")) {
      continue;
    }
    ++files;
    SCOPED_TRACE(name);
    // An event appended to the invoice's file is no part of the invoice's document.
    const std::string text = FileText(entry.path());
    const std::size_t event = text.find("<procEventoNFe");
    const std::size_t size = event == std::string::npos
                                 ? text.size()
                                 : text.size() - (text.find("</procEventoNFe>") + 16 - event);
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

// Every file besides an invoice's own is the kind of document it stands for, as the run tells
// files apart, and the corpus holds as many of each as its shape says.
TEST_F(GeneratedCorpus, EveryOtherFileIsTheDocumentItStandsFor) {
  using invoice::DocumentKind;
  struct Expected {
    std::string_view prefix;
    std::string_view suffix;
    DocumentKind kind;
    std::string_view label;
    // Whether it cancels the invoice whose key its name carries.
    bool cancels;
  };
  const Expected table[] = {
      {"110111", "01-procEventoNFe.xml", DocumentKind::kCancellation,
       "cancelamento (evento 110111)", true},
      {"ID110111", "01-procEventoNFe.xml", DocumentKind::kCancellation,
       "cancelamento (evento 110111)", true},
      {"110110", "01-procEventoNFe.xml", DocumentKind::kOtherDocument,
       "carta de correção (evento 110110)", false},
      {"", "-sit.xml", DocumentKind::kOtherDocument, "consulta de situação da NF-e", false},
      {"", "-resNFe.xml", DocumentKind::kSummary, "", false},
      {"", "-procCTe.xml", DocumentKind::kOtherDocument, "CT-e", false},
  };
  std::map<std::string_view, std::int64_t> found;
  std::int64_t copies = 0;
  std::int64_t appended = 0;
  std::int64_t files = 0;
  xml::XmlDocument document;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    document.Load(entry.path().string());
    const invoice::DocumentDescription description = invoice::ClassifyDocument(document);
    if (EndsWith(name, "-procNFe.xml")) {
      EXPECT_EQ(description.kind, DocumentKind::kAuthorisedInvoice);
      if (!description.cancellations.empty()) {
        ++appended;
        EXPECT_EQ(description.cancellations.front().accessKey, description.accessKey);
        EXPECT_EQ(description.cancellations.front().status, "135");
      }
      continue;
    }
    if (name.size() == 48 && EndsWith(name, ".xml")) {
      ++copies;
      EXPECT_EQ(description.kind, DocumentKind::kAuthorisedInvoice);
      EXPECT_EQ(FileText(entry.path()), FileText(folder_ / (name.substr(0, 44) + "-procNFe.xml")));
      continue;
    }
    const Expected* expected = nullptr;
    for (const Expected& row : table) {
      if (name.starts_with(row.prefix) && EndsWith(name, row.suffix) &&
          name.size() == row.prefix.size() + 44 + row.suffix.size()) {
        expected = &row;
      }
    }
    ASSERT_NE(expected, nullptr);
    ++found[expected->prefix.empty() ? expected->suffix : expected->prefix];
    EXPECT_EQ(description.kind, expected->kind);
    EXPECT_EQ(description.label, expected->label);
    const std::string key = name.substr(expected->prefix.size(), 44);
    EXPECT_EQ(bench::AccessKeyCheckDigit(std::string_view(key).substr(0, 43)), key[43]);
    if (expected->kind == DocumentKind::kOtherDocument && expected->label == "CT-e") {
      continue;
    }
    EXPECT_EQ(description.accessKey, key);
    EXPECT_TRUE(std::filesystem::exists(folder_ / (key + "-procNFe.xml")));
    EXPECT_EQ(description.cancellations.size(), expected->cancels ? 1u : 0u);
  }
  const bench::CorpusShape& shape = summary_.shape;
  EXPECT_EQ(files, shape.files);
  EXPECT_EQ(summary_.files, shape.files);
  EXPECT_EQ(copies, shape.copies);
  EXPECT_EQ(found["110111"] + found["ID110111"] + appended, shape.cancelled);
  EXPECT_EQ(shape.rows, shape.invoices - shape.cancelled);
  EXPECT_EQ(found["-resNFe.xml"], shape.summaries);
  EXPECT_EQ(found["110111"] + found["ID110111"] + found["110110"] + found["-sit.xml"] +
                found["-procCTe.xml"],
            shape.otherDocuments);
  // A few of each, as in a real folder.
  for (const std::string_view kind :
       {"110111", "ID110111", "110110", "-sit.xml", "-resNFe.xml", "-procCTe.xml"}) {
    EXPECT_GT(found[kind], 0) << kind;
    EXPECT_LT(found[kind], kCount / 20) << kind;
  }
  EXPECT_GT(appended, 0);
  EXPECT_GT(copies, 0);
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

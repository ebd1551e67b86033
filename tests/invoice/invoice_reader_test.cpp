#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "invoice/invoice_reader.h"
#include "invoice_fixture.h"
#include "temp_documents.h"

namespace {

using invoice::InvoiceReader;
using xml::XmlElement;
using Field = XmlElement InvoiceReader::*;

using testsupport::AuthorisedInvoiceXml;
using testsupport::IcmsGroupXml;
using testsupport::InvoiceFixture;
using testsupport::ItemXml;
using testsupport::NamespaceForm;
using testsupport::PisGroupXml;

const std::string kNoProtocol = "O arquivo não contém o protocolo de autorização (protNFe).";
const std::string kNoInfProt =
    "O protocolo de autorização (protNFe) do arquivo não contém os dados da autorização "
    "(infProt).";
const std::string kAccessKey = "35240312345678000199550010000012341000012345";

// The 21 totals in the order they are located, each with a value of its own.
const std::vector<std::pair<std::string, std::string>> kTotals = {
    {"vBC", "1.01"},        {"vICMS", "2.02"},       {"vICMSDeson", "3.03"},
    {"vFCPUFDest", "4.04"}, {"vICMSUFDest", "5.05"}, {"vICMSUFRemet", "6.06"},
    {"vFCP", "7.07"},       {"vBCST", "8.08"},       {"vST", "9.09"},
    {"vFCPSTRet", "10.10"}, {"vProd", "11.11"},      {"vFrete", "12.12"},
    {"vSeg", "13.13"},      {"vDesc", "14.14"},      {"vII", "15.15"},
    {"vIPI", "16.16"},      {"vIPIDevol", "17.17"},  {"vPIS", "18.18"},
    {"vCOFINS", "19.19"},   {"vOutro", "20.20"},     {"vNF", "21.21"},
};

const std::vector<Field> kTotalFields = {
    &InvoiceReader::BaseCalculo,
    &InvoiceReader::ValorICMS,
    &InvoiceReader::ValorICMSDesonerado,
    &InvoiceReader::ValorFCP,
    &InvoiceReader::ValorICMSUFdest,
    &InvoiceReader::ValorICMSUFret,
    &InvoiceReader::ValorBCICMSST,
    &InvoiceReader::ValorFundoPO,
    &InvoiceReader::ValorTotICMSST,
    &InvoiceReader::ValorFCPSTRet,
    &InvoiceReader::ValorProduto,
    &InvoiceReader::ValorTotFrete,
    &InvoiceReader::ValorTotSeguro,
    &InvoiceReader::ValorTotDesc,
    &InvoiceReader::ValorII,
    &InvoiceReader::ValorTotIPI,
    &InvoiceReader::ValorTotIPIDevol,
    &InvoiceReader::ValorTotPIS,
    &InvoiceReader::ValorTotConfins,
    &InvoiceReader::ValorTotOutros,
    &InvoiceReader::ValorTotNf,
};

const std::string kPisAliq = PisGroupXml("PISAliq", "01");
const std::string kPisOutr = PisGroupXml("PISOutr", "99");

// An authorised invoice of a bakery in SP carrying kAccessKey and every total of kTotals.
InvoiceFixture Bakery() {
  InvoiceFixture invoice;
  invoice.nNF = "1234";
  invoice.xNome = "Padaria São João Ltda";
  invoice.chNFe = kAccessKey;
  invoice.totals.clear();
  for (const auto& [name, value] : kTotals) {
    invoice.totals[name] = value;
  }
  return invoice;
}

// The bakery's document with the given det items.
std::string BakeryWithItems(const std::string& items) {
  InvoiceFixture invoice = Bakery();
  invoice.items = items;
  return AuthorisedInvoiceXml(invoice);
}

// The bakery's document with the given protNFe element.
std::string BakeryWithProtocol(const std::string& protocol) {
  InvoiceFixture invoice = Bakery();
  invoice.protocol = protocol;
  return AuthorisedInvoiceXml(invoice);
}

std::string TextOrError(const XmlElement& element) {
  try {
    return std::string(element.Text());
  } catch (const base::Error& error) {
    return std::string("error: ") + error.what();
  }
}

std::string LocationFailure(InvoiceReader& reader) {
  try {
    reader.PLocalizaTagsXML();
  } catch (const base::Error& error) {
    return error.what();
  }
  return "(no error)";
}

std::vector<std::pair<Field, std::string>> ExpectedValues() {
  std::vector<std::pair<Field, std::string>> expected = {
      {&InvoiceReader::NumNFXML, "1234"},
      {&InvoiceReader::NomeEmpresa, "Padaria São João Ltda"},
      {&InvoiceReader::ModeloXML, "55"},
      {&InvoiceReader::SerieXML, "1"},
      {&InvoiceReader::DataEmissao, "2024-03-05T09:07:00-03:00"},
      {&InvoiceReader::UFXML, "SP"},
      {&InvoiceReader::CSTNode, "00"},
      {&InvoiceReader::ChaveNF, kAccessKey},
  };
  for (std::size_t i = 0; i < kTotals.size(); ++i) {
    expected.emplace_back(kTotalFields[i], kTotals[i].second);
  }
  return expected;
}

TEST(InvoiceReader, LocatesEveryValueWhateverTheNamespaceForm) {
  const std::vector<std::pair<const char*, NamespaceForm>> forms = {
      {"default namespace", NamespaceForm::kDefault},
      {"no namespace", NamespaceForm::kNone},
      {"nfe: prefix on every element", NamespaceForm::kPrefixed},
      {"NFe and protNFe repeat the namespace", NamespaceForm::kRepeated},
  };
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  for (const auto& [formName, form] : forms) {
    SCOPED_TRACE(formName);
    InvoiceFixture invoice = Bakery();
    invoice.namespaceForm = form;
    reader.Load(files.Write(AuthorisedInvoiceXml(invoice)));
    reader.PLocalizaTagsXML();
    for (const auto& [field, text] : ExpectedValues()) {
      EXPECT_EQ(TextOrError(reader.*field), text) << (reader.*field).QualifiedName();
    }
    for (Field navigation :
         {&InvoiceReader::LocalXML, &InvoiceReader::NodePai, &InvoiceReader::NodeSec,
          &InvoiceReader::LocalXMLide, &InvoiceReader::LocalXMLemit, &InvoiceReader::LocalICMSTot,
          &InvoiceReader::LocalDetItemICMS, &InvoiceReader::LocalDetItemPIS,
          &InvoiceReader::LocalDetItemICMS00}) {
      EXPECT_FALSE((reader.*navigation).Empty());
    }
    for (Field absent : {&InvoiceReader::LocalDetItemICMS40, &InvoiceReader::LocalDetItemICMS41,
                         &InvoiceReader::LocalDetItemICMS60, &InvoiceReader::LocalDetItemICMS70}) {
      EXPECT_TRUE((reader.*absent).Empty());
    }
  }
}

struct CstCase {
  const char* name;
  std::string items;
  std::string cst;
};

TEST(InvoiceReader, CstComesFromTheFirstItemByGroupPriority) {
  const auto group = IcmsGroupXml;
  const std::vector<CstCase> cases = {
      {"ICMS70 wins over PISOutr", ItemXml(group("ICMS70", "70"), kPisOutr), "70"},
      {"ICMS70 wins whatever the order",
       ItemXml(group("ICMS00", "00") + group("ICMS70", "70"), kPisAliq), "70"},
      {"ICMS00 wins over ICMS40", ItemXml(group("ICMS40", "40") + group("ICMS00", "00"), kPisAliq),
       "00"},
      {"ICMS40 wins over ICMS41", ItemXml(group("ICMS41", "41") + group("ICMS40", "40"), kPisAliq),
       "40"},
      {"ICMS41 wins over ICMS60", ItemXml(group("ICMS60", "60") + group("ICMS41", "41"), kPisAliq),
       "41"},
      {"ICMS60 alone", ItemXml(group("ICMS60", "60"), kPisOutr), "60"},
      {"ICMS40 group holding CST 41", ItemXml(group("ICMS40", "41"), kPisAliq), "41"},
      {"other ICMS group falls back to PISOutr", ItemXml(group("ICMS20", "20"), kPisOutr), "99"},
      {"Simples Nacional group falls back to PISOutr",
       ItemXml("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", kPisOutr), "99"},
      {"neither a known ICMS group nor PISOutr", ItemXml(group("ICMS20", "20"), kPisAliq), ""},
      {"PISOutr without CST", ItemXml(group("ICMS20", "20"), "<PISOutr><vPIS>0</vPIS></PISOutr>"),
       ""},
      {"later items never count",
       ItemXml(group("ICMS20", "20"), kPisAliq) + ItemXml(group("ICMS70", "70"), kPisOutr), ""},
      {"first item decides",
       ItemXml(group("ICMS60", "60"), kPisAliq) + ItemXml(group("ICMS00", "00"), kPisAliq), "60"},
      {"no item at all", "", ""},
  };
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  for (const CstCase& c : cases) {
    SCOPED_TRACE(c.name);
    reader.Load(files.Write(BakeryWithItems(c.items)));
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.CSTNode), c.cst);
    EXPECT_EQ(TextOrError(reader.NumNFXML), "1234");
  }
}

TEST(InvoiceReader, MissingValueElementsReadAsEmpty) {
  invoice_test::TempDocuments files;
  InvoiceReader reader;

  InvoiceFixture withoutDifal = Bakery();
  for (const char* name : {"vFCPUFDest", "vICMSUFDest", "vICMSUFRemet"}) {
    withoutDifal.totals.erase(name);
  }
  reader.Load(files.Write(AuthorisedInvoiceXml(withoutDifal)));
  reader.PLocalizaTagsXML();
  EXPECT_EQ(TextOrError(reader.ValorFCP), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSUFdest), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSUFret), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSDesonerado), "3.03");
  EXPECT_EQ(TextOrError(reader.ValorBCICMSST), "7.07");

  reader.Load(files.Write(BakeryWithProtocol(
      "<protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe>")));
  reader.PLocalizaTagsXML();
  EXPECT_EQ(TextOrError(reader.ChaveNF), "");
  EXPECT_EQ(TextOrError(reader.NumNFXML), "1234");

  InvoiceFixture protocolOnly = Bakery();
  protocolOnly.hasNFe = false;
  reader.Load(files.Write(AuthorisedInvoiceXml(protocolOnly)));
  reader.PLocalizaTagsXML();
  for (const auto& [field, text] : ExpectedValues()) {
    EXPECT_EQ(TextOrError(reader.*field), field == &InvoiceReader::ChaveNF ? kAccessKey : "")
        << (reader.*field).QualifiedName();
  }
}

TEST(InvoiceReader, ValueHoldingACommentOrElementFailsOnRead) {
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  InvoiceFixture invoice = Bakery();
  invoice.xNome = "<!-- razão -->Padaria São João Ltda";
  invoice.totals["vNF"] = "<value>21.21</value>";
  for (const auto& [prefix, form] :
       {std::pair{"", NamespaceForm::kDefault}, std::pair{"nfe:", NamespaceForm::kPrefixed}}) {
    invoice.namespaceForm = form;
    reader.Load(files.Write(AuthorisedInvoiceXml(invoice)));
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.NomeEmpresa), std::string("error: Element \"") + prefix +
                                                   "xNome\" does not contain a single text node");
    EXPECT_EQ(TextOrError(reader.ValorTotNf), std::string("error: Element \"") + prefix +
                                                  "vNF\" does not contain a single text node");
    EXPECT_EQ(TextOrError(reader.NumNFXML), "1234");
  }
}

struct FailureCase {
  const char* name;
  std::string document;
  std::string message;
};

TEST(InvoiceReader, FileWithoutAuthorisationProtocolFailsAndNextFileLocates) {
  const std::vector<FailureCase> cases = {
      {"root is a bare NFe",
       "<NFe "
       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><ide><nNF>1</nNF></ide></infNFe></"
       "NFe>",
       kNoProtocol},
      {"another kind of document", "<procEventoNFe><evento/><retEvento/></procEventoNFe>",
       kNoProtocol},
      {"protNFe deeper than the root's children",
       "<nfeProc><NFe/><outro><protNFe><infProt/></protNFe></outro></nfeProc>", kNoProtocol},
      {"protNFe in another namespace",
       "<nfeProc xmlns=\"urn:nfe\"><protNFe xmlns=\"urn:outro\"><infProt/></protNFe></nfeProc>",
       kNoProtocol},
      {"protNFe without infProt",
       BakeryWithProtocol("<protNFe versao=\"4.00\"><Signature/></protNFe>"), kNoInfProt},
      {"infProt in other letter case",
       BakeryWithProtocol("<protNFe><InfProt><chNFe>1</chNFe></InfProt></protNFe>"), kNoInfProt},
  };
  invoice_test::TempDocuments files;
  const std::string good = files.Write(AuthorisedInvoiceXml(Bakery()));
  InvoiceReader reader;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    reader.Load(good);
    reader.PLocalizaTagsXML();
    reader.Load(files.Write(c.document));
    EXPECT_EQ(LocationFailure(reader), c.message);
    // Nothing of the previous file survives a load, so no handle can point into a freed tree.
    EXPECT_TRUE(reader.NumNFXML.Empty());
    EXPECT_TRUE(reader.ValorTotNf.Empty());
    reader.Load(good);
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.ChaveNF), kAccessKey);
  }
}

TEST(InvoiceReader, LocatingWithoutADocumentFailsLikeAFileWithoutProtocol) {
  InvoiceReader reader;
  EXPECT_EQ(LocationFailure(reader), kNoProtocol);

  invoice_test::TempDocuments files;
  EXPECT_THROW(reader.Load(files.Write("<nfeProc><protNFe>")), base::Error);
  EXPECT_EQ(LocationFailure(reader), kNoProtocol);
}

TEST(InvoiceReader, LoadingLocatingAndReadingLeaveTheFileUnchanged) {
  invoice_test::TempDocuments files;
  InvoiceFixture bare = Bakery();
  bare.items = "";
  bare.totals.clear();
  InvoiceFixture prefixed = Bakery();
  prefixed.namespaceForm = NamespaceForm::kPrefixed;
  const std::vector<std::string> documents = {AuthorisedInvoiceXml(bare),
                                              AuthorisedInvoiceXml(prefixed)};
  InvoiceReader reader;
  for (const std::string& document : documents) {
    const std::string path = files.Write(document);
    reader.Load(path);
    reader.PLocalizaTagsXML();
    for (const auto& expected : ExpectedValues()) {
      TextOrError(reader.*expected.first);
    }
    EXPECT_EQ(testsupport::ReadFile(path), document);
  }
}

}  // namespace

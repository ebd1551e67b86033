#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "invoice/invoice_reader.h"
#include "invoice_fixture.h"
#include "sheet/error.h"
#include "temp_documents.h"

namespace {

using invoice::InvoiceReader;
using invoice::XmlElement;
using Field = XmlElement InvoiceReader::*;

const std::string kSemProtocolo = "O arquivo não contém o protocolo de autorização (protNFe).";
const std::string kSemInfProt =
    "O protocolo de autorização (protNFe) do arquivo não contém os dados da autorização "
    "(infProt).";
const std::string kChave = "35240312345678000199550010000012341000012345";

// The 21 totals in the order they are located, each with a value of its own.
const std::vector<std::pair<std::string, std::string>> kTotais = {
    {"vBC", "1.01"},        {"vICMS", "2.02"},       {"vICMSDeson", "3.03"},
    {"vFCPUFDest", "4.04"}, {"vICMSUFDest", "5.05"}, {"vICMSUFRemet", "6.06"},
    {"vFCP", "7.07"},       {"vBCST", "8.08"},       {"vST", "9.09"},
    {"vFCPSTRet", "10.10"}, {"vProd", "11.11"},      {"vFrete", "12.12"},
    {"vSeg", "13.13"},      {"vDesc", "14.14"},      {"vII", "15.15"},
    {"vIPI", "16.16"},      {"vIPIDevol", "17.17"},  {"vPIS", "18.18"},
    {"vCOFINS", "19.19"},   {"vOutro", "20.20"},     {"vNF", "21.21"},
};

const std::vector<Field> kCamposTotais = {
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

std::string Grupo(const std::string& nome, const std::string& cst) {
  return "<" + nome + "><orig>0</orig><CST>" + cst + "</CST><vBC>1.00</vBC></" + nome + ">";
}

std::string Det(const std::string& icms, const std::string& pis) {
  return "<det nItem=\"1\"><prod><cProd>7</cProd><vProd>1.00</vProd></prod><imposto>"
         "<ICMS>" +
         icms + "</ICMS><PIS>" + pis +
         "</PIS><COFINS><COFINSAliq><CST>01</CST>"
         "</COFINSAliq></COFINS></imposto></det>";
}

const std::string kPisAliq = "<PISAliq><CST>01</CST><vPIS>0.65</vPIS></PISAliq>";
const std::string kPisOutr = "<PISOutr><CST>99</CST><vPIS>0.00</vPIS></PISOutr>";
const std::string kProtocolo =
    "<protNFe versao=\"4.00\"><infProt Id=\"ID1\"><tpAmb>1</tpAmb><chNFe>" + kChave +
    "</chNFe><cStat>100</cStat></infProt></protNFe>";

struct Nota {
  bool com_nfe = true;
  std::string det = Det(Grupo("ICMS00", "00"), kPisAliq);
  std::vector<std::pair<std::string, std::string>> totais = kTotais;
  std::string protocolo = kProtocolo;
};

// An authorised invoice in the NF-e default namespace, laid out as issuers do.
std::string Documento(const Nota& nota) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n";
  if (nota.com_nfe) {
    xml += "  <NFe>\n    <infNFe Id=\"NFe" + kChave +
           "\" versao=\"4.00\">\n"
           "      <ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
           "<nNF>1234</nNF><dhEmi>2024-03-05T09:07:00-03:00</dhEmi></ide>\n"
           "      <emit><CNPJ>12345678000199</CNPJ><xNome>Padaria São João Ltda</xNome>"
           "<enderEmit><xMun>Campinas</xMun><UF>SP</UF></enderEmit><IE>1</IE></emit>\n"
           "      <dest><xNome>Cliente</xNome><enderDest><UF>RJ</UF></enderDest></dest>\n      " +
           nota.det + "\n      <total><ICMSTot>";
    for (const auto& [nome, valor] : nota.totais) {
      xml += "<" + nome + ">" + valor + "</" + nome + ">";
    }
    xml += "<vTotTrib>99.99</vTotTrib></ICMSTot></total>\n    </infNFe>\n  </NFe>\n";
  }
  return xml + "  " + nota.protocolo + "\n</nfeProc>\n";
}

std::string SemNamespace(const std::string& xml) {
  return std::regex_replace(xml, std::regex(" xmlns=\"[^\"]*\""), "");
}

std::string ComPrefixo(const std::string& xml) {
  const std::string prefixado = std::regex_replace(xml, std::regex("<(/?)([A-Za-z])"), "<$1nfe:$2");
  return std::regex_replace(prefixado, std::regex(" xmlns="), " xmlns:nfe=");
}

std::string NamespaceRepetido(const std::string& xml) {
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  std::string result = std::regex_replace(xml, std::regex("<NFe>"), "<NFe" + ns + ">");
  return std::regex_replace(result, std::regex("<protNFe "), "<protNFe" + ns + " ");
}

std::string TextOrError(const XmlElement& element) {
  try {
    return std::string(element.Text());
  } catch (const sheet::Error& error) {
    return std::string("error: ") + error.what();
  }
}

std::string LocationFailure(InvoiceReader& reader) {
  try {
    reader.PLocalizaTagsXML();
  } catch (const sheet::Error& error) {
    return error.what();
  }
  return "(no error)";
}

std::vector<std::pair<Field, std::string>> ValoresEsperados() {
  std::vector<std::pair<Field, std::string>> esperados = {
      {&InvoiceReader::NumNFXML, "1234"},
      {&InvoiceReader::NomeEmpresa, "Padaria São João Ltda"},
      {&InvoiceReader::ModeloXML, "55"},
      {&InvoiceReader::SerieXML, "1"},
      {&InvoiceReader::DataEmissao, "2024-03-05T09:07:00-03:00"},
      {&InvoiceReader::UFXML, "SP"},
      {&InvoiceReader::CSTNode, "00"},
      {&InvoiceReader::ChaveNF, kChave},
  };
  for (std::size_t i = 0; i < kTotais.size(); ++i) {
    esperados.emplace_back(kCamposTotais[i], kTotais[i].second);
  }
  return esperados;
}

TEST(InvoiceReader, LocatesEveryValueWhateverTheNamespaceForm) {
  const std::string documento = Documento(Nota());
  const std::vector<std::pair<const char*, std::string>> formas = {
      {"default namespace", documento},
      {"no namespace", SemNamespace(documento)},
      {"nfe: prefix on every element", ComPrefixo(documento)},
      {"NFe and protNFe repeat the namespace", NamespaceRepetido(documento)},
  };
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  for (const auto& [forma, xml] : formas) {
    SCOPED_TRACE(forma);
    reader.Load(files.Write(xml));
    reader.PLocalizaTagsXML();
    for (const auto& [campo, texto] : ValoresEsperados()) {
      EXPECT_EQ(TextOrError(reader.*campo), texto) << (reader.*campo).QualifiedName();
    }
    for (Field navegacao :
         {&InvoiceReader::LocalXML, &InvoiceReader::NodePai, &InvoiceReader::NodeSec,
          &InvoiceReader::LocalXMLide, &InvoiceReader::LocalXMLemit, &InvoiceReader::LocalICMSTot,
          &InvoiceReader::LocalDetItemICMS, &InvoiceReader::LocalDetItemPIS,
          &InvoiceReader::LocalDetItemICMS00}) {
      EXPECT_FALSE((reader.*navegacao).Empty());
    }
    for (Field ausente : {&InvoiceReader::LocalDetItemICMS40, &InvoiceReader::LocalDetItemICMS41,
                          &InvoiceReader::LocalDetItemICMS60, &InvoiceReader::LocalDetItemICMS70}) {
      EXPECT_TRUE((reader.*ausente).Empty());
    }
  }
}

struct CstCase {
  const char* name;
  std::string det;
  std::string cst;
};

TEST(InvoiceReader, CstComesFromTheFirstItemByGroupPriority) {
  const std::vector<CstCase> cases = {
      {"ICMS70 wins over PISOutr", Det(Grupo("ICMS70", "70"), kPisOutr), "70"},
      {"ICMS70 wins whatever the order",
       Det(Grupo("ICMS00", "00") + Grupo("ICMS70", "70"), kPisAliq), "70"},
      {"ICMS00 wins over ICMS40", Det(Grupo("ICMS40", "40") + Grupo("ICMS00", "00"), kPisAliq),
       "00"},
      {"ICMS40 wins over ICMS41", Det(Grupo("ICMS41", "41") + Grupo("ICMS40", "40"), kPisAliq),
       "40"},
      {"ICMS41 wins over ICMS60", Det(Grupo("ICMS60", "60") + Grupo("ICMS41", "41"), kPisAliq),
       "41"},
      {"ICMS60 alone", Det(Grupo("ICMS60", "60"), kPisOutr), "60"},
      {"ICMS40 group holding CST 41", Det(Grupo("ICMS40", "41"), kPisAliq), "41"},
      {"other ICMS group falls back to PISOutr", Det(Grupo("ICMS20", "20"), kPisOutr), "99"},
      {"Simples Nacional group falls back to PISOutr",
       Det("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", kPisOutr), "99"},
      {"neither a known ICMS group nor PISOutr", Det(Grupo("ICMS20", "20"), kPisAliq), ""},
      {"PISOutr without CST", Det(Grupo("ICMS20", "20"), "<PISOutr><vPIS>0</vPIS></PISOutr>"), ""},
      {"later items never count",
       Det(Grupo("ICMS20", "20"), kPisAliq) + Det(Grupo("ICMS70", "70"), kPisOutr), ""},
      {"first item decides",
       Det(Grupo("ICMS60", "60"), kPisAliq) + Det(Grupo("ICMS00", "00"), kPisAliq), "60"},
      {"no item at all", "", ""},
  };
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  for (const CstCase& c : cases) {
    SCOPED_TRACE(c.name);
    Nota nota;
    nota.det = c.det;
    reader.Load(files.Write(Documento(nota)));
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.CSTNode), c.cst);
    EXPECT_EQ(TextOrError(reader.NumNFXML), "1234");
  }
}

TEST(InvoiceReader, MissingValueElementsReadAsEmpty) {
  invoice_test::TempDocuments files;
  InvoiceReader reader;

  Nota sem_difal;
  std::erase_if(sem_difal.totais, [](const auto& total) {
    return total.first == "vFCPUFDest" || total.first == "vICMSUFDest" ||
           total.first == "vICMSUFRemet";
  });
  reader.Load(files.Write(Documento(sem_difal)));
  reader.PLocalizaTagsXML();
  EXPECT_EQ(TextOrError(reader.ValorFCP), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSUFdest), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSUFret), "");
  EXPECT_EQ(TextOrError(reader.ValorICMSDesonerado), "3.03");
  EXPECT_EQ(TextOrError(reader.ValorBCICMSST), "7.07");

  Nota sem_chave;
  sem_chave.protocolo = "<protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe>";
  reader.Load(files.Write(Documento(sem_chave)));
  reader.PLocalizaTagsXML();
  EXPECT_EQ(TextOrError(reader.ChaveNF), "");
  EXPECT_EQ(TextOrError(reader.NumNFXML), "1234");

  Nota so_protocolo;
  so_protocolo.com_nfe = false;
  reader.Load(files.Write(Documento(so_protocolo)));
  reader.PLocalizaTagsXML();
  for (const auto& [campo, texto] : ValoresEsperados()) {
    EXPECT_EQ(TextOrError(reader.*campo), campo == &InvoiceReader::ChaveNF ? kChave : "")
        << (reader.*campo).QualifiedName();
  }
}

TEST(InvoiceReader, ValueHoldingACommentOrElementFailsOnRead) {
  invoice_test::TempDocuments files;
  InvoiceReader reader;
  std::string xml = Documento(Nota());
  xml = std::regex_replace(xml, std::regex("<xNome>Padaria"), "<xNome><!-- razão -->Padaria");
  xml = std::regex_replace(xml, std::regex("<vNF>21.21</vNF>"), "<vNF><valor>21.21</valor></vNF>");
  for (const auto& [forma, documento] : {std::pair{"", xml}, std::pair{"nfe:", ComPrefixo(xml)}}) {
    reader.Load(files.Write(documento));
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.NomeEmpresa), std::string("error: Element \"") + forma +
                                                   "xNome\" does not contain a single text node");
    EXPECT_EQ(TextOrError(reader.ValorTotNf), std::string("error: Element \"") + forma +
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
  Nota sem_inf_prot;
  sem_inf_prot.protocolo = "<protNFe versao=\"4.00\"><Signature/></protNFe>";
  Nota inf_prot_maiuscula;
  inf_prot_maiuscula.protocolo = "<protNFe><InfProt><chNFe>1</chNFe></InfProt></protNFe>";
  const std::vector<FailureCase> cases = {
      {"root is a bare NFe",
       "<NFe "
       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><ide><nNF>1</nNF></ide></infNFe></"
       "NFe>",
       kSemProtocolo},
      {"another kind of document", "<procEventoNFe><evento/><retEvento/></procEventoNFe>",
       kSemProtocolo},
      {"protNFe deeper than the root's children",
       "<nfeProc><NFe/><outro><protNFe><infProt/></protNFe></outro></nfeProc>", kSemProtocolo},
      {"protNFe in another namespace",
       "<nfeProc xmlns=\"urn:nfe\"><protNFe xmlns=\"urn:outro\"><infProt/></protNFe></nfeProc>",
       kSemProtocolo},
      {"protNFe without infProt", Documento(sem_inf_prot), kSemInfProt},
      {"infProt in other letter case", Documento(inf_prot_maiuscula), kSemInfProt},
  };
  invoice_test::TempDocuments files;
  const std::string boa = files.Write(Documento(Nota()));
  InvoiceReader reader;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    reader.Load(boa);
    reader.PLocalizaTagsXML();
    reader.Load(files.Write(c.document));
    EXPECT_EQ(LocationFailure(reader), c.message);
    // Nothing of the previous file survives a load, so no handle can point into a freed tree.
    EXPECT_TRUE(reader.NumNFXML.Empty());
    EXPECT_TRUE(reader.ValorTotNf.Empty());
    reader.Load(boa);
    reader.PLocalizaTagsXML();
    EXPECT_EQ(TextOrError(reader.ChaveNF), kChave);
  }
}

TEST(InvoiceReader, LocatingWithoutADocumentFailsLikeAFileWithoutProtocol) {
  InvoiceReader reader;
  EXPECT_EQ(LocationFailure(reader), kSemProtocolo);

  invoice_test::TempDocuments files;
  EXPECT_THROW(reader.Load(files.Write("<nfeProc><protNFe>")), sheet::Error);
  EXPECT_EQ(LocationFailure(reader), kSemProtocolo);
}

TEST(InvoiceReader, LoadingLocatingAndReadingLeaveTheFileUnchanged) {
  invoice_test::TempDocuments files;
  Nota nota;
  nota.det = "";
  nota.totais.clear();
  const std::vector<std::string> documentos = {Documento(nota), ComPrefixo(Documento(Nota()))};
  InvoiceReader reader;
  for (const std::string& documento : documentos) {
    const std::string path = files.Write(documento);
    reader.Load(path);
    reader.PLocalizaTagsXML();
    for (const auto& esperado : ValoresEsperados()) {
      TextOrError(reader.*esperado.first);
    }
    EXPECT_EQ(testsupport::ReadFile(path), documento);
  }
}

}  // namespace

#include "invoice/invoice_reader.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "invoice/refusal_reasons.h"

namespace invoice {
namespace {

constexpr const char* kDoctypeRefused =
    "O arquivo contém uma declaração de tipo de documento (DOCTYPE), que uma NF-e não tem; por "
    "segurança ele não é lido.";

// The totals of ICMSTot, in lookup order: the element's name and the member that holds it.
struct TotalElement {
  std::string_view name;
  xml::XmlElement InvoiceReader::*member;
};
constexpr std::array<TotalElement, 21> kTotals{{
    {"vBC", &InvoiceReader::BaseCalculo},
    {"vICMS", &InvoiceReader::ValorICMS},
    {"vICMSDeson", &InvoiceReader::ValorICMSDesonerado},
    {"vFCPUFDest", &InvoiceReader::ValorFCP},
    {"vICMSUFDest", &InvoiceReader::ValorICMSUFdest},
    {"vICMSUFRemet", &InvoiceReader::ValorICMSUFret},
    {"vFCP", &InvoiceReader::ValorBCICMSST},
    {"vBCST", &InvoiceReader::ValorFundoPO},
    {"vST", &InvoiceReader::ValorTotICMSST},
    {"vFCPSTRet", &InvoiceReader::ValorFCPSTRet},
    {"vProd", &InvoiceReader::ValorProduto},
    {"vFrete", &InvoiceReader::ValorTotFrete},
    {"vSeg", &InvoiceReader::ValorTotSeguro},
    {"vDesc", &InvoiceReader::ValorTotDesc},
    {"vII", &InvoiceReader::ValorII},
    {"vIPI", &InvoiceReader::ValorTotIPI},
    {"vIPIDevol", &InvoiceReader::ValorTotIPIDevol},
    {"vPIS", &InvoiceReader::ValorTotPIS},
    {"vCOFINS", &InvoiceReader::ValorTotConfins},
    {"vOutro", &InvoiceReader::ValorTotOutros},
    {"vNF", &InvoiceReader::ValorTotNf},
}};
constexpr auto kTotalNames = [] {
  std::array<std::string_view, kTotals.size()> names{};
  for (std::size_t i = 0; i < kTotals.size(); ++i) {
    names[i] = kTotals[i].name;
  }
  return names;
}();

}  // namespace

void InvoiceReader::Load(const std::string& path) {
  LoadWith([&path](xml::XmlDocument& document) { document.Load(path); });
}

void InvoiceReader::Load(const xml::ByteSource& source) {
  LoadWith([&source](xml::XmlDocument& document) { document.Load(source); });
}

void InvoiceReader::LoadWith(const std::function<void(xml::XmlDocument&)>& load) {
  if (!XMLLeitor) {
    XMLLeitor = std::make_unique<xml::XmlDocument>();
  }
  // The handles point into the tree that this load discards; emptying them now means a stale one
  // reads as empty instead of touching freed memory.
  std::unique_ptr<xml::XmlDocument> document = std::move(XMLLeitor);
  *this = InvoiceReader();
  XMLLeitor = std::move(document);
  load(*XMLLeitor);
  // An invoice never has one, and its entities are not expanded: a value naming one would reach
  // the report as "&name;" instead of its content. Such a file is refused, not half read.
  if (XMLLeitor->HasDocumentTypeDeclaration()) {
    throw base::Error(kDoctypeRefused);
  }
}

void InvoiceReader::PLocalizaTagsXML() {
  xml::XmlElement root = XMLLeitor ? XMLLeitor->DocumentElement() : xml::XmlElement();

  LocalXML = root.ChildByName("NFe").ChildByName("infNFe");
  NodePai = root.FindChildByName("protNFe");
  if (!NodePai) {
    throw base::Error(kNoProtocolReason);
  }
  NodeSec = NodePai.FindChildByName("infProt");
  if (!NodeSec) {
    throw base::Error(kNoInfProtReason);
  }
  LocalXMLide = LocalXML.ChildByName("ide");
  LocalXMLemit = LocalXML.ChildByName("emit");
  LocalICMSTot = LocalXML.ChildByName("total").ChildByName("ICMSTot");
  // child-by-name takes the first det only; later items never count.
  LocalDetItemICMS = LocalXML.ChildByName("det").ChildByName("imposto").ChildByName("ICMS");
  LocalDetItemPIS =
      LocalXML.ChildByName("det").ChildByName("imposto").ChildByName("PIS").ChildByName("PISOutr");
  LocalDetItemICMS00 = LocalDetItemICMS.FindChildByName("ICMS00");
  LocalDetItemICMS40 = LocalDetItemICMS.FindChildByName("ICMS40");
  LocalDetItemICMS41 = LocalDetItemICMS.FindChildByName("ICMS41");
  LocalDetItemICMS60 = LocalDetItemICMS.FindChildByName("ICMS60");
  LocalDetItemICMS70 = LocalDetItemICMS.FindChildByName("ICMS70");

  // The CST of PISOutr unless one of the five ICMS groups is present, in this order of priority.
  CSTNode = LocalDetItemPIS.ChildByName("CST");
  for (xml::XmlElement group : {LocalDetItemICMS70, LocalDetItemICMS00, LocalDetItemICMS40,
                                LocalDetItemICMS41, LocalDetItemICMS60}) {
    if (group) {
      CSTNode = group.ChildByName("CST");
      break;
    }
  }

  NumNFXML = LocalXMLide.ChildByName("nNF");
  NomeEmpresa = LocalXMLemit.ChildByName("xNome");
  ModeloXML = LocalXMLide.ChildByName("mod");
  SerieXML = LocalXMLide.ChildByName("serie");
  DataEmissao = LocalXMLide.ChildByName("dhEmi");
  UFXML = LocalXMLemit.ChildByName("enderEmit").ChildByName("UF");
  ChaveNF = NodeSec.ChildByName("chNFe");

  std::array<xml::XmlElement, kTotals.size()> totals;
  LocalICMSTot.ChildrenByNames(kTotalNames, totals);
  for (std::size_t i = 0; i < kTotals.size(); ++i) {
    this->*kTotals[i].member = totals[i];
  }
}

}  // namespace invoice

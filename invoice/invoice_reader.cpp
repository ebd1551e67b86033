#include "invoice/invoice_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "invoice/element_values.h"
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
constexpr std::array<TotalElement, 26> kTotals{{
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
    {"vFCPST", &InvoiceReader::fcpStTotal},
    {"vICMSMono", &InvoiceReader::icmsMonoTotal},
    {"vICMSMonoReten", &InvoiceReader::icmsMonoWithheldTotal},
    {"vICMSMonoRet", &InvoiceReader::icmsMonoEarlierTotal},
    {"vTotTrib", &InvoiceReader::approximateTaxTotal},
}};

// The ICMS groups of an item that the published layouts define: those of the Simples Nacional,
// which hold a CSOSN, and the others, which hold a CST (ICMS40 also CST 41 and 50, ICMSST a CST
// 41 or 60 passed on).
constexpr std::array<std::string_view, 6> kIcmsSnGroups{"ICMSSN101", "ICMSSN102", "ICMSSN201",
                                                        "ICMSSN202", "ICMSSN500", "ICMSSN900"};
constexpr std::array<std::string_view, 15> kIcmsGroups{
    "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30",   "ICMS40", "ICMS51",
    "ICMS53", "ICMS60", "ICMS61", "ICMS70", "ICMS90", "ICMSPart", "ICMSST"};

// Appends value to the "/"-joined list unless it is empty or listed already.
void AddDistinct(std::string& list, const std::string& value) {
  if (value.empty()) {
    return;
  }
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find('/', start), list.size());
    if (std::string_view(list).substr(start, end - start) == value) {
      return;
    }
    start = end + 1;
  }
  if (!list.empty()) {
    list += '/';
  }
  list += value;
}

// The item's CSOSN of its ICMSSN group, else the CST of its other ICMS group; "" for neither.
std::string ItemTaxCode(const xml::XmlElement& icms) {
  for (const std::string_view group : kIcmsSnGroups) {
    if (const xml::XmlElement found = icms.FindChildByName(group)) {
      return TrimmedText(found.FindChildByName("CSOSN"));
    }
  }
  for (const std::string_view group : kIcmsGroups) {
    if (const xml::XmlElement found = icms.FindChildByName(group)) {
      return TrimmedText(found.FindChildByName("CST"));
    }
  }
  return {};
}

// The first of names that the element has, or the empty handle.
xml::XmlElement FirstChildOf(const xml::XmlElement& element,
                             std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (const xml::XmlElement found = element.FindChildByName(name)) {
      return found;
    }
  }
  return {};
}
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

void InvoiceReader::PLocalizaTagsXML(bool completeLayout) {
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
  // Before the lookups below, which append what they miss: an appended dhEmi would hide a dEmi.
  if (completeLayout) {
    LocateCompleteLayout();
  }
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

std::string SituationOfRow(bool testEnvironment) {
  return testEnvironment ? "exportada, ambiente de homologação" : "exportada";
}

void InvoiceReader::LocateCompleteLayout() {
  issued = FirstChildOf(LocalXMLide, {"dhEmi", "dEmi"});
  direction = LocalXMLide.FindChildByName("tpNF");
  purpose = LocalXMLide.FindChildByName("finNFe");
  operationNature = LocalXMLide.FindChildByName("natOp");
  issuerId = FirstChildOf(LocalXMLemit, {"CNPJ", "CPF"});
  const xml::XmlElement recipient = LocalXML.FindChildByName("dest");
  recipientId = FirstChildOf(recipient, {"CNPJ", "CPF", "idEstrangeiro"});
  recipientName = recipient.FindChildByName("xNome");
  recipientState = recipient.FindChildByName("enderDest").FindChildByName("UF");
  protocolNumber = NodeSec.FindChildByName("nProt");
  const xml::XmlElement total = LocalXML.FindChildByName("total");
  const xml::XmlElement ibsCbs = total.FindChildByName("IBSCBSTot");
  ibsCbsBaseTotal = ibsCbs.FindChildByName("vBCIBSCBS");
  ibsTotal = ibsCbs.FindChildByName("gIBS").FindChildByName("vIBS");
  cbsTotal = ibsCbs.FindChildByName("gCBS").FindChildByName("vCBS");
  selectiveTaxTotal = total.FindChildByName("ISTot").FindChildByName("vIS");
  totalWithReformTaxes = total.FindChildByName("vNFTot");

  for (const xml::XmlElement& item : LocalXML.FindChildrenByName("det")) {
    AddDistinct(itemCfops, TrimmedText(item.FindChildByName("prod").FindChildByName("CFOP")));
    AddDistinct(itemTaxCodes, ItemTaxCode(item.FindChildByName("imposto").FindChildByName("ICMS")));
  }
}

}  // namespace invoice

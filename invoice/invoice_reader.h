#pragma once

#include <functional>
#include <memory>
#include <string>

#include "xml/document.h"

namespace invoice {

// The window's document object and the located-node set of the current invoice. Every member is
// the empty handle until the first location; each location replaces them for the current file.
class InvoiceReader {
 public:
  // Empties every member of the located-node set (they point into the tree being discarded),
  // then loads path into XMLLeitor, creating it on the first call. Raises base::Error as
  // XmlDocument::Load does, and also for a document with a DOCTYPE declaration.
  void Load(const std::string& path);

  // Load's steps over the bytes source gives (a member of an archive, say).
  void Load(const xml::ByteSource& source);

  // Fills the located-node set from the loaded document, and the complete layout's nodes and item
  // texts too when completeLayout (they stay empty otherwise). Raises base::Error when the root
  // has no protNFe (also when no document is loaded) or protNFe has no infProt; any other missing
  // element reads as empty text.
  void PLocalizaTagsXML(bool completeLayout = false);

  std::unique_ptr<xml::XmlDocument> XMLLeitor;

  // Navigation nodes.
  xml::XmlElement LocalXML, NodePai, NodeSec, LocalXMLide, LocalXMLemit, LocalICMSTot,
      LocalDetItemICMS, LocalDetItemPIS, LocalDetItemICMS00, LocalDetItemICMS40, LocalDetItemICMS41,
      LocalDetItemICMS60, LocalDetItemICMS70;

  // Value nodes.
  xml::XmlElement NumNFXML, NomeEmpresa, ModeloXML, SerieXML, DataEmissao, UFXML, CSTNode, ChaveNF;

  // Totals of ICMSTot.
  xml::XmlElement BaseCalculo, ValorICMS, ValorICMSDesonerado, ValorFCP, ValorICMSUFdest,
      ValorICMSUFret, ValorBCICMSST, ValorFundoPO, ValorTotICMSST, ValorFCPSTRet, ValorProduto,
      ValorTotFrete, ValorTotSeguro, ValorTotDesc, ValorII, ValorTotIPI, ValorTotIPIDevol,
      ValorTotPIS, ValorTotConfins, ValorTotOutros, ValorTotNf;

  // The complete layout's nodes: ide/dhEmi (else dEmi of the older layouts), tpNF, finNFe,
  // natOp; the issuer's CNPJ (else CPF); the recipient's CNPJ (else CPF, else idEstrangeiro),
  // xNome and enderDest/UF; infProt/nProt; the ICMSTot totals the other layouts leave out; the
  // reform's IBSCBSTot/vBCIBSCBS, gIBS/vIBS, gCBS/vCBS, ISTot/vIS and vNFTot of total.
  xml::XmlElement issued, direction, purpose, operationNature, issuerId, recipientId, recipientName,
      recipientState, protocolNumber, fcpStTotal, icmsMonoTotal, icmsMonoWithheldTotal,
      icmsMonoEarlierTotal, approximateTaxTotal, ibsCbsBaseTotal, ibsTotal, cbsTotal,
      selectiveTaxTotal, totalWithReformTaxes;

  // Texts composed over every det item, each distinct value once in first-seen order joined by
  // "/": prod/CFOP; the CSOSN of an ICMSSN group or the CST of any other ICMS group.
  std::string itemCfops, itemTaxCodes;

  // How the files sheet words the invoice's row (see SituationOfRow); the reader does not fill it:
  // whoever classified the document knows its environment.
  std::string situation;

 private:
  void LoadWith(const std::function<void(xml::XmlDocument&)>& load);
  void LocateCompleteLayout();
};

// How the files sheet and the complete layout word an exported invoice's situation:
// "exportada", or "exportada, ambiente de homologação" for the test environment.
std::string SituationOfRow(bool testEnvironment);

}  // namespace invoice

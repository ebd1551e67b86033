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

  // Fills the located-node set from the loaded document. Raises base::Error when the root has no
  // protNFe (also when no document is loaded) or protNFe has no infProt; any other missing
  // element reads as empty text.
  void PLocalizaTagsXML();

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

 private:
  void LoadWith(const std::function<void(xml::XmlDocument&)>& load);
};

}  // namespace invoice

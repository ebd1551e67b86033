#include "bench/folder_documents.h"

#include <array>
#include <string_view>

#include "bench/fiscal_codes.h"
#include "bench/random_stream.h"
#include "bench/xml_text.h"

namespace bench {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kNfeNamespace = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// A stream of its own, so that the extras change no byte of the invoices.
constexpr std::uint64_t kExtrasStream = 0x45585452;

// The number the authority gives an event's or a document's registration: the invoice's
// protocol with the key's last digits, so that each one differs.
std::string RegistrationNumber(const InvoiceFacts& facts, std::string_view kind) {
  std::string number(kind);
  AppendPadded(number, facts.cUF, 2);
  number.append(facts.key, 34, 10);
  return number;
}

// An event's signature as the issuer's system writes it; its values are not checked here.
void Signature(XmlText& xml, const std::string& id) {
  xml.Raw(
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
      "<Reference URI=\"#");
  xml.Raw(id);
  xml.Raw(
      "\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
      "<DigestValue>3mXJzUQkq8ZyNfnNDk2cTz3Tq4E=</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>bG9yZW0gaXBzdW0gZG9sb3Igc2l0IGFtZXQ=</SignatureValue></Signature>");
}

// procEventoNFe 1.00 of the event layout (the taxpayer's guide and the technical note of
// events): the issuer's request evento/infEvento and the authority's retEvento/infEvento.
void Event(XmlText& xml, const InvoiceFacts& facts, std::string_view type) {
  const bool cancellation = type == "110111";
  std::string id = "ID";
  id.append(type);
  id.append(facts.key);
  id.append("01");
  xml.Open("procEventoNFe", std::string(kNfeNamespace) + " versao=\"1.00\"");
  xml.Open("evento", std::string(kNfeNamespace) + " versao=\"1.00\"");
  xml.Open("infEvento", " Id=\"" + id + "\"");
  xml.Integer("cOrgao", facts.cUF, 2);
  xml.Raw("<tpAmb>1</tpAmb>");
  xml.Leaf("CNPJ", facts.cnpj);
  xml.Leaf("chNFe", facts.key);
  xml.Leaf("dhEvento", facts.later);
  xml.Leaf("tpEvento", type);
  xml.Raw("<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">");
  if (cancellation) {
    xml.Raw("<descEvento>Cancelamento</descEvento>");
    xml.Leaf("nProt", facts.nProt);
    xml.Raw("<xJust>Erro na digitação dos dados do destinatário da nota</xJust>");
  } else {
    xml.Raw(
        "<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereço do destinatário: "
        "onde se lê número 120, leia-se número 210.</xCorrecao><xCondUso>A Carta de Correcao "
        "e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
        "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento "
        "fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o "
        "valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, "
        "valor da operacao ou da prestacao; II - a correcao de dados cadastrais que implique "
        "mudanca do remetente ou do destinatario; III - a data de emissao ou de saida."
        "</xCondUso>");
  }
  xml.Raw("</detEvento>");
  xml.Close("infEvento");
  Signature(xml, id);
  xml.Close("evento");
  xml.Open("retEvento", " versao=\"1.00\"");
  const std::string registration = RegistrationNumber(facts, "1");
  xml.Open("infEvento", " Id=\"ID" + registration + "\"");
  xml.Raw("<tpAmb>1</tpAmb>");
  xml.Leaf("verAplic", facts.uf + "_EVENTO_PL_1.00");
  xml.Integer("cOrgao", facts.cUF, 2);
  xml.Raw("<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>");
  xml.Leaf("chNFe", facts.key);
  xml.Leaf("tpEvento", type);
  xml.Leaf("xEvento", cancellation ? "Cancelamento registrado" : "Carta de Correção registrada");
  xml.Raw("<nSeqEvento>1</nSeqEvento>");
  xml.Leaf("dhRegEvento", facts.later);
  xml.Leaf("nProt", registration);
  xml.Close("infEvento");
  xml.Close("retEvento");
  xml.Close("procEventoNFe");
}

// retConsSitNFe 4.00 of the status query (the taxpayer's guide): the status and the protocol.
void StatusAnswer(XmlText& xml, const InvoiceFacts& facts) {
  xml.Open("retConsSitNFe", std::string(kNfeNamespace) + " versao=\"4.00\"");
  xml.Raw("<tpAmb>1</tpAmb>");
  xml.Leaf("verAplic", facts.uf + "_NFE_PL009_V4");
  xml.Raw("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>");
  xml.Integer("cUF", facts.cUF, 2);
  xml.Leaf("dhRecbto", facts.later);
  xml.Leaf("chNFe", facts.key);
  WriteProtocol(xml, facts.uf, facts.key, facts.authorised, facts.nProt, facts.digest);
  xml.Close("retConsSitNFe");
}

// resNFe 1.01 of the distribution service (its technical note): the invoice in summary.
void Summary(XmlText& xml, const InvoiceFacts& facts) {
  xml.Open("resNFe", std::string(kNfeNamespace) + " versao=\"1.01\"");
  xml.Leaf("chNFe", facts.key);
  xml.Leaf("CNPJ", facts.cnpj);
  xml.Leaf("xNome", facts.xNome);
  xml.Leaf("IE", facts.ie);
  xml.Leaf("dhEmi", facts.issued);
  xml.Raw("<tpNF>1</tpNF>");
  xml.Money("vNF", facts.vNFCents);
  xml.Leaf("digVal", facts.digest);
  xml.Leaf("dhRecbto", facts.authorised);
  xml.Leaf("nProt", facts.nProt);
  xml.Raw("<cSitNFe>1</cSitNFe>");
  xml.Close("resNFe");
}

// The key of the transport document that carried the invoice: the invoice's with model 57.
std::string TransportKey(const std::string& invoiceKey) {
  std::string key = invoiceKey.substr(0, 20) + "57" + invoiceKey.substr(22, 21);
  key.push_back(AccessKeyCheckDigit(key));
  return key;
}

// cteProc 4.00 of the CT-e layout (the CT-e taxpayer's guide), trimmed to its identification,
// its value, the invoice it carried and its protocol.
void TransportDocument(XmlText& xml, const InvoiceFacts& facts) {
  constexpr std::string_view kCteNamespace = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";
  const std::string key = TransportKey(facts.key);
  xml.Open("cteProc", std::string(kCteNamespace) + " versao=\"4.00\"");
  xml.Open("CTe", kCteNamespace);
  xml.Open("infCte", " versao=\"4.00\" Id=\"CTe" + key + "\"");
  xml.Raw("<ide>");
  xml.Integer("cUF", facts.cUF, 2);
  xml.Leaf("cCT", key.substr(35, 8));
  xml.Raw(
      "<CFOP>5353</CFOP><natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><mod>57</mod>"
      "<serie>1</serie>");
  xml.Leaf("nCT", key.substr(25, 9));
  xml.Leaf("dhEmi", facts.later);
  xml.Raw("<tpImp>1</tpImp><tpEmis>1</tpEmis><tpAmb>1</tpAmb><tpCTe>0</tpCTe><modal>01</modal>");
  xml.Leaf("UFIni", facts.uf);
  xml.Leaf("UFFim", facts.uf);
  xml.Raw(
      "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>Transportadora Rodovia Expressa Ltda"
      "</xNome></emit><vPrest>");
  xml.Money("vTPrest", facts.vNFCents / 20 + 1500);
  xml.Money("vRec", facts.vNFCents / 20 + 1500);
  xml.Raw("</vPrest><infCTeNorm><infDoc><infNFe>");
  xml.Leaf("chave", facts.key);
  xml.Raw("</infNFe></infDoc></infCTeNorm>");
  xml.Close("infCte");
  xml.Close("CTe");
  xml.Open("protCTe", " versao=\"4.00\"");
  xml.Raw("<infProt><tpAmb>1</tpAmb>");
  xml.Leaf("chCTe", key);
  xml.Leaf("dhRecbto", facts.later);
  xml.Leaf("nProt", RegistrationNumber(facts, "3"));
  xml.Raw("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt>");
  xml.Close("protCTe");
  xml.Close("cteProc");
}

}  // namespace

FolderExtra ExtraOf(std::uint64_t seed, std::int64_t index) {
  // The extras of the first rolls out of a hundred; every other roll gives none.
  constexpr std::array<FolderExtra, 9> kRolls{
      FolderExtra::kCancellationBefore,
      FolderExtra::kCancellationAfter,
      FolderExtra::kCancellationAppended,
      FolderExtra::kCopy,
      FolderExtra::kCopy,
      FolderExtra::kCorrectionLetter,
      FolderExtra::kStatusAnswer,
      FolderExtra::kSummary,
      FolderExtra::kTransportDocument,
  };
  RandomStream random = RandomStream(seed ^ kExtrasStream).Fork(static_cast<std::uint64_t>(index));
  const auto roll = static_cast<std::size_t>(random.Between(0, 99));
  return roll < kRolls.size() ? kRolls[roll] : FolderExtra::kNone;
}

CorpusShape ShapeOf(std::uint64_t seed, std::int64_t count) {
  CorpusShape shape;
  shape.invoices = count;
  shape.files = count;
  shape.rows = count;
  for (std::int64_t index = 0; index < count; ++index) {
    switch (ExtraOf(seed, index)) {
      case FolderExtra::kNone:
        break;
      case FolderExtra::kCancellationAppended:
        ++shape.cancelled;
        --shape.rows;
        break;
      case FolderExtra::kCancellationBefore:
      case FolderExtra::kCancellationAfter:
        ++shape.cancelled;
        --shape.rows;
        ++shape.otherDocuments;
        ++shape.files;
        break;
      case FolderExtra::kCopy:
        ++shape.copies;
        ++shape.files;
        break;
      case FolderExtra::kSummary:
        ++shape.summaries;
        ++shape.files;
        break;
      case FolderExtra::kCorrectionLetter:
      case FolderExtra::kStatusAnswer:
      case FolderExtra::kTransportDocument:
        ++shape.otherDocuments;
        ++shape.files;
        break;
    }
  }
  return shape;
}

std::string ExtraFileName(FolderExtra extra, const std::string& key) {
  // Names as issuers' and accountants' systems save them. The event named by its type sorts
  // before every invoice (a key starts with its state, 11 to 53, then the year, 2x), the one
  // named by its Id after every invoice; a copy, a status answer and a summary right after
  // their invoice's "-procNFe".
  switch (extra) {
    case FolderExtra::kCancellationBefore:
      return "110111" + key + "01-procEventoNFe.xml";
    case FolderExtra::kCancellationAfter:
      return "ID110111" + key + "01-procEventoNFe.xml";
    case FolderExtra::kCopy:
      return key + ".xml";
    case FolderExtra::kCorrectionLetter:
      return "110110" + key + "01-procEventoNFe.xml";
    case FolderExtra::kStatusAnswer:
      return key + "-sit.xml";
    case FolderExtra::kSummary:
      return key + "-resNFe.xml";
    case FolderExtra::kTransportDocument:
      return TransportKey(key) + "-procCTe.xml";
    case FolderExtra::kNone:
    case FolderExtra::kCancellationAppended:
      break;
  }
  return {};
}

void WriteExtraDocument(FolderExtra extra, const InvoiceFacts& facts, std::string& text) {
  text.clear();
  XmlText xml(text);
  xml.Raw(kDeclaration);
  switch (extra) {
    case FolderExtra::kCancellationBefore:
    case FolderExtra::kCancellationAfter:
      Event(xml, facts, "110111");
      break;
    case FolderExtra::kCorrectionLetter:
      Event(xml, facts, "110110");
      break;
    case FolderExtra::kStatusAnswer:
      StatusAnswer(xml, facts);
      break;
    case FolderExtra::kSummary:
      Summary(xml, facts);
      break;
    case FolderExtra::kTransportDocument:
      TransportDocument(xml, facts);
      break;
    case FolderExtra::kNone:
    case FolderExtra::kCopy:
    case FolderExtra::kCancellationAppended:
      // No file of its own: the caller asks ExtraFileName first.
      text.clear();
      break;
  }
}

void AppendCancellation(const InvoiceFacts& facts, std::string& text) {
  constexpr std::string_view kClosing = "</nfeProc>";
  const std::size_t closing = text.rfind(kClosing);
  if (closing == std::string::npos) {
    return;
  }
  std::string event;
  XmlText xml(event);
  Event(xml, facts, "110111");
  text.insert(closing, event);
}

}  // namespace bench

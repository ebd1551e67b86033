#pragma once

#include <string>
#include <vector>

#include "xml/document.h"

namespace invoice {

// What a file of the folder is, from its root element's local name (any prefix) and what the
// root holds, as the published NF-e layouts place them.
enum class DocumentKind {
  // NFe/infNFe and protNFe/infProt under the root (the location rule), protocol cStat 100 or
  // 150: a row.
  kAuthorisedInvoice,
  // An invoice whose protocol cStat is missing or none of the values below: a row, as before.
  kInvoiceOfOtherStatus,
  // An invoice whose own protocol says it was cancelled (cStat 101, 151 or 155).
  kCancelledInvoice,
  // An invoice whose use was denied (cStat 110, 301, 302 or 303).
  kDeniedInvoice,
  // An invoice without authorisation protocol (a bare NFe, nfeProc without protNFe or infProt, a
  // submission batch enviNFe, the B2B wrapper nfeProcB2B): refused for refusalReason.
  kUnauthorisedInvoice,
  // A document that is no invoice and cancels at least one (see cancellations): a cancellation
  // event, a batch answer holding one, a status answer, a cancellation of the former service.
  kCancellation,
  // The summary of an invoice (resNFe) from the distribution service: its full XML is missing.
  kSummary,
  // Anything else, named by label: another event, a status answer or cancellation that cancels
  // nothing, the summary of an event, CT-e, MDF-e, NFS-e, a numbering cancellation, any XML.
  kOtherDocument,
};

// A cancellation a document carries: the invoice it takes out, and what says so.
struct Cancellation {
  // The chNFe of the invoice it cancels, which may differ from the file's own invoice.
  std::string accessKey;
  // The cancelling event's tpEvento (110111 or 110112); "" when a status tells it.
  std::string eventType;
  // The number of the registration: the event's retEvento/infEvento/nProt, or the former
  // service's retCancNFe/infCanc/nProt; "" when only a status tells it.
  std::string protocol;
  // The cStat that tells it: the event's result (135, 136, 155), the former service's (101,
  // 151), an invoice protocol's or a status answer's (101, 151, 155).
  std::string status;
};

// What a files sheet lists of an invoice (NFe/infNFe) or a summary; each "" when not given.
struct InvoiceListing {
  // ide/nNF.
  std::string number;
  // ide/mod: 55 (NF-e) or 65 (NFC-e).
  std::string model;
  // ide/serie.
  std::string series;
  // ide/dhEmi, else ide/dEmi of the layouts up to 2.00; the summary's dhEmi.
  std::string issued;
  // total/ICMSTot/vNF; the summary's vNF.
  std::string total;
};

// What ClassifyDocument tells of a file. Texts are copies, without the blanks around them.
struct DocumentDescription {
  // What the file is.
  DocumentKind kind = DocumentKind::kOtherDocument;
  // The kind in short Portuguese for kCancellation and kOtherDocument ("carta de correção
  // (evento 110110)", "CT-e", "XML de outro tipo (planilha)"); "" for the other kinds.
  std::string label;
  // For kUnauthorisedInvoice, the reason the file gives no row, word for word as the invoice
  // reader refuses it; "" for the other kinds.
  std::string refusalReason;
  // The key the file is about: an invoice's protNFe/infProt/chNFe, the consulted chNFe of a
  // status answer, a summary's chNFe, the first cancelled key of a cancellation, the first
  // event's chNFe; "" for other files.
  std::string accessKey;
  // The cStat of an invoice's protocol or of a status answer; "" otherwise or when absent.
  std::string protocolStatus;
  // The nProt of an invoice's protocol, of a status answer's protNFe or of a summary; "" when
  // absent.
  std::string protocolNumber;
  // True when the document says tpAmb 2, issued or authorised in the test environment, without
  // fiscal value: an invoice's ide or protocol, a status answer, the first event of an event file.
  bool testEnvironment = false;
  // The invoice's listing (every invoice kind, kUnauthorisedInvoice included) or the summary's.
  InvoiceListing listing;
  // Every successful cancellation the file carries, in document order: each event of type 110111
  // or 110112 whose result (retEvento/infEvento/cStat, never a batch's own cStat 128) is 135, 136
  // or 155 and that names a key, in procEventoNFe, evento with retEvento, retEvento,
  // retEnvEvento, alone, appended after an invoice in its file, or in a status answer; then each
  // status that cancels a key no event here cancels: an invoice protocol's or a status answer's
  // cStat 101, 151 or 155, the former service's retCancNFe/infCanc cStat 101 or 151.
  std::vector<Cancellation> cancellations;
};

// Tells what the loaded document is, with lookups whose cost is in proportion to the document
// and without creating or changing any element. A document that nothing was loaded into is an
// other document labelled "XML de outro tipo".
DocumentDescription ClassifyDocument(const xml::XmlDocument& document);

}  // namespace invoice

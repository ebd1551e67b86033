#include "invoice/document_kind.h"

#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/ascii.h"
#include "invoice/element_values.h"
#include "invoice/fiscal_events.h"
#include "invoice/refusal_reasons.h"

namespace invoice {
namespace {

using xml::XmlElement;

// The namespaces of the transport documents, which share the NF-e's portal but not its names.
constexpr std::string_view kCteNamespace = "http://www.portalfiscal.inf.br/cte";
constexpr std::string_view kMdfeNamespace = "http://www.portalfiscal.inf.br/mdfe";

std::string ChildText(const XmlElement& parent, std::string_view name) {
  return TrimmedText(parent.FindChildByName(name));
}

// The cancellations of one document: those of events first, then those of statuses for the keys
// no event of the document cancels, so that a key is told by its event's protocol when it has
// one.
class CancellationList {
 public:
  void AddEvents(const std::vector<EventRecord>& events) {
    for (const EventRecord& event : events) {
      if (CancelsInvoice(event)) {
        cancelledByEvent_.insert(event.accessKey);
        list_.push_back({event.accessKey, event.type, event.protocol, event.result});
      }
    }
  }

  // Adds the cancellation of key that status tells, unless key is empty or an event cancels it.
  void AddStatus(std::string key, std::string status, std::string protocol) {
    if (!key.empty() && !cancelledByEvent_.contains(key)) {
      cancelledByEvent_.insert(key);
      list_.push_back({std::move(key), "", std::move(protocol), std::move(status)});
    }
  }

  std::vector<Cancellation> Take() { return std::move(list_); }

 private:
  std::vector<Cancellation> list_;
  std::unordered_set<std::string> cancelledByEvent_;
};

bool IsCancelledStatus(std::string_view status) {
  return IsOneOf(status, {"101", "151", "155"});
}

void ReadListing(const XmlElement& infNFe, InvoiceListing& listing) {
  const XmlElement ide = infNFe.FindChildByName("ide");
  listing.number = ChildText(ide, "nNF");
  listing.model = ChildText(ide, "mod");
  listing.series = ChildText(ide, "serie");
  listing.issued = ChildText(ide, "dhEmi");
  if (listing.issued.empty()) {
    listing.issued = ChildText(ide, "dEmi");
  }
  listing.total = ChildText(infNFe.FindChildByName("total").FindChildByName("ICMSTot"), "vNF");
}

bool IssuedInTestEnvironment(const XmlElement& infNFe) {
  return ChildText(infNFe.FindChildByName("ide"), "tpAmb") == "2";
}

DocumentKind InvoiceKind(std::string_view status) {
  if (IsOneOf(status, {"100", "150"})) {
    return DocumentKind::kAuthorisedInvoice;
  }
  if (IsCancelledStatus(status)) {
    return DocumentKind::kCancelledInvoice;
  }
  if (IsOneOf(status, {"110", "301", "302", "303"})) {
    return DocumentKind::kDeniedInvoice;
  }
  return DocumentKind::kInvoiceOfOtherStatus;
}

void DescribeInvoice(const XmlElement& root, const XmlElement& infNFe, const XmlElement& infProt,
                     DocumentDescription& description) {
  description.accessKey = ChildText(infProt, "chNFe");
  description.protocolStatus = ChildText(infProt, "cStat");
  description.protocolNumber = ChildText(infProt, "nProt");
  description.kind = InvoiceKind(description.protocolStatus);
  description.testEnvironment =
      IssuedInTestEnvironment(infNFe) || ChildText(infProt, "tpAmb") == "2";
  ReadListing(infNFe, description.listing);

  // Events appended after the invoice cancel the keys they name, this invoice's or another's.
  EventReader events;
  events.ReadHeld(root);
  CancellationList cancellations;
  cancellations.AddEvents(events.Events());
  if (description.kind == DocumentKind::kCancelledInvoice) {
    cancellations.AddStatus(description.accessKey, description.protocolStatus, "");
  }
  description.cancellations = cancellations.Take();
}

// The former cancellation service (before events), whose answer retCancNFe/infCanc says 101 or
// 151 when it cancelled; the request cancNFe/infCanc carries the key only.
void AddFormerCancellation(const XmlElement& answer, const std::string& fallbackKey,
                           CancellationList& cancellations) {
  const XmlElement infCanc = answer.FindChildByName("infCanc");
  const std::string status = ChildText(infCanc, "cStat");
  if (IsOneOf(status, {"101", "151"})) {
    std::string key = ChildText(infCanc, "chNFe");
    cancellations.AddStatus(key.empty() ? fallbackKey : std::move(key), status,
                            ChildText(infCanc, "nProt"));
  }
}

void DescribeStatusAnswer(const XmlElement& root, DocumentDescription& description) {
  description.accessKey = ChildText(root, "chNFe");
  description.protocolStatus = ChildText(root, "cStat");
  description.protocolNumber =
      ChildText(root.FindChildByName("protNFe").FindChildByName("infProt"), "nProt");
  description.testEnvironment = ChildText(root, "tpAmb") == "2";

  EventReader events;
  events.ReadHeld(root);
  CancellationList cancellations;
  cancellations.AddEvents(events.Events());
  AddFormerCancellation(root.FindChildByName("retCancNFe"), description.accessKey, cancellations);
  if (IsCancelledStatus(description.protocolStatus)) {
    cancellations.AddStatus(description.accessKey, description.protocolStatus, "");
  }
  description.cancellations = cancellations.Take();
  description.kind = description.cancellations.empty() ? DocumentKind::kOtherDocument
                                                       : DocumentKind::kCancellation;
  description.label = "consulta de situação da NF-e";
}

void DescribeEvents(const XmlElement& root, std::string_view local,
                    DocumentDescription& description) {
  EventReader reader;
  if (local == "evento") {
    reader.Read(root, {});
  } else if (local == "retEvento") {
    reader.Read({}, root);
  } else {
    reader.ReadHeld(root);
  }
  const std::vector<EventRecord>& events = reader.Events();
  CancellationList cancellations;
  cancellations.AddEvents(events);
  description.cancellations = cancellations.Take();

  const EventRecord* shown = events.empty() ? nullptr : &events.front();
  for (const EventRecord& event : events) {
    if (CancelsInvoice(event)) {
      shown = &event;
      break;
    }
  }
  description.kind = description.cancellations.empty() ? DocumentKind::kOtherDocument
                                                       : DocumentKind::kCancellation;
  description.label = shown ? EventLabel(*shown) : "evento";
  if (shown) {
    description.accessKey = shown->accessKey;
  }
  // A batch answer states its environment once, besides each event's.
  description.testEnvironment =
      (shown && shown->testEnvironment) || ChildText(root, "tpAmb") == "2";
}

void DescribeFormerCancellation(const XmlElement& root, std::string_view local,
                                DocumentDescription& description) {
  const XmlElement request = local == "cancNFe" ? root : root.FindChildByName("cancNFe");
  const XmlElement answer = local == "retCancNFe" ? root : root.FindChildByName("retCancNFe");
  description.accessKey = ChildText(answer.FindChildByName("infCanc"), "chNFe");
  if (description.accessKey.empty()) {
    description.accessKey = ChildText(request.FindChildByName("infCanc"), "chNFe");
  }
  CancellationList cancellations;
  AddFormerCancellation(answer, description.accessKey, cancellations);
  description.cancellations = cancellations.Take();
  const bool cancels = !description.cancellations.empty();
  description.kind = cancels ? DocumentKind::kCancellation : DocumentKind::kOtherDocument;
  description.label = cancels ? "cancelamento" : "pedido de cancelamento sem homologação";
}

void DescribeSummary(const XmlElement& root, DocumentDescription& description) {
  description.kind = DocumentKind::kSummary;
  description.accessKey = ChildText(root, "chNFe");
  description.protocolNumber = ChildText(root, "nProt");
  description.listing.issued = ChildText(root, "dhEmi");
  description.listing.total = ChildText(root, "vNF");
}

// The label of a document that the NF-e layouts do not make an invoice, an event or a summary.
std::string OtherLabel(const XmlElement& root, std::string_view local, bool holdsProtocol) {
  if (IsOneOf(local, {"inutNFe", "procInutNFe", "retInutNFe"})) {
    return "inutilização de numeração";
  }
  if (IsOneOf(local, {"retEnviNFe", "retConsReciNFe"})) {
    return "retorno da autorização";
  }
  if (holdsProtocol || local == "protNFe") {
    return "protocolo de autorização sem a NF-e";
  }
  const std::string_view uri = root.NamespaceUri();
  if (base::EqualsIgnoringAsciiCase(uri, kCteNamespace) ||
      IsOneOf(local, {"cteProc", "CTe", "cteOSProc", "CTeOS", "procEventoCTe"})) {
    return "CT-e";
  }
  if (base::EqualsIgnoringAsciiCase(uri, kMdfeNamespace) ||
      IsOneOf(local, {"mdfeProc", "MDFe", "procEventoMDFe"})) {
    return "MDF-e";
  }
  // Service invoices follow the national layout or one of many municipal ones; all of them
  // name themselves so, in their root or their namespace.
  if (base::ContainsIgnoringAsciiCase(local, "nfse") ||
      base::ContainsIgnoringAsciiCase(uri, "nfse")) {
    return "NFS-e";
  }
  return local.empty() ? "XML de outro tipo" : "XML de outro tipo (" + std::string(local) + ")";
}

}  // namespace

DocumentDescription ClassifyDocument(const xml::XmlDocument& document) {
  const XmlElement root = document.DocumentElement();
  const std::string_view local = LocalName(root);
  DocumentDescription description;

  // The location rule: NFe/infNFe and protNFe/infProt directly under the root, whatever it is.
  const XmlElement invoice = local == "NFe" ? root : root.FindChildByName("NFe");
  const XmlElement infNFe = invoice.FindChildByName("infNFe");
  const XmlElement protocol = root.FindChildByName("protNFe");
  const XmlElement infProt = protocol.FindChildByName("infProt");
  if (infNFe && infProt) {
    DescribeInvoice(root, infNFe, infProt, description);
    return description;
  }
  // The B2B wrapper keeps nfeProc one level down, where the location rule never looked.
  if (infNFe || IsOneOf(local, {"NFe", "enviNFe", "nfeProcB2B"}) ||
      (local == "nfeProc" && !infProt)) {
    description.kind = DocumentKind::kUnauthorisedInvoice;
    description.refusalReason = protocol ? kNoInfProtReason : kNoProtocolReason;
    description.testEnvironment = IssuedInTestEnvironment(infNFe);
    ReadListing(infNFe, description.listing);
    return description;
  }
  if (local == "retConsSitNFe") {
    DescribeStatusAnswer(root, description);
  } else if (IsOneOf(local,
                     {"procEventoNFe", "evento", "retEvento", "retEnvEvento", "envEvento"})) {
    DescribeEvents(root, local, description);
  } else if (IsOneOf(local, {"procCancNFe", "retCancNFe", "cancNFe"})) {
    DescribeFormerCancellation(root, local, description);
  } else if (local == "resNFe") {
    DescribeSummary(root, description);
  } else if (local == "resEvento") {
    description.accessKey = ChildText(root, "chNFe");
    const std::string type = ChildText(root, "tpEvento");
    description.label = type.empty() ? "resumo de evento" : "resumo de evento " + type;
  } else {
    description.label = OtherLabel(root, local, static_cast<bool>(infProt));
  }
  return description;
}

}  // namespace invoice

#pragma once

#include <string>
#include <vector>

#include "invoice_fixture.h"

namespace testsupport {

// The NF-e namespace, which the documents below declare as the default on their root.
inline constexpr const char* kNfeNamespace = "http://www.portalfiscal.inf.br/nfe";

// The values of one NF-e event and of the authority's answer to it.
struct EventFixture {
  std::string chNFe = NextAccessKey();
  // 110111 cancellation; 110110 correction letter, 110112 cancellation by substitution, ...
  std::string tpEvento = "110111";
  std::string tpAmb = "1";
  // The result's cStat: 135 registered, 136 registered without the invoice, 155 registered late;
  // a rejection such as 573 (duplicate event) otherwise.
  std::string cStat = "135";
  std::string nProt = "135240000000017";
  // False leaves chNFe and tpEvento out of the result, where the layout makes them optional.
  bool resultNamesEvent = true;
};

// The request evento/infEvento (taxpayer's guide 5.8.1, P01-P22; TEvento of
// leiauteEventoCancNFe_v1.00.xsd), without namespace declaration.
std::string EventRequestXml(const EventFixture& event);

// The answer retEvento/infEvento (taxpayer's guide 5.8.2, R10-R51; TRetEvento), without
// namespace declaration.
std::string EventResultXml(const EventFixture& event);

// procEventoNFe holding the request and its answer (taxpayer's guide 5.8.6, table 5-36; NT
// 2013/002 10.3.3), without namespace declaration: to append to an invoice or to wrap whole.
std::string ProcessedEventXml(const EventFixture& event);

// retEnvEvento, the answer to a batch of events (taxpayer's guide 5.8.2, R01-R09; TRetEnvEvento),
// with the batch's own cStat (128, "Lote de Evento Processado") and one retEvento per event.
std::string EventBatchAnswerXml(const std::vector<EventFixture>& events,
                                const std::string& batchStatus = "128");

// The values of an invoice's protNFe/infProt (TProtNFe of leiauteNFe_v4.00.xsd).
struct ProtocolFixture {
  std::string chNFe = NextAccessKey();
  std::string cStat = "100";
  std::string tpAmb = "1";
  std::string nProt = "135240000000001";
};

// protNFe/infProt, without namespace declaration.
std::string ProtocolXml(const ProtocolFixture& protocol);

// The values of a status answer retConsSitNFe (taxpayer's guide 5.4.2, table 5-14, ER01-ER10;
// TRetConsSitNFe of leiauteConsSitNFe_v4.00.xsd).
struct StatusAnswerFixture {
  std::string chNFe = NextAccessKey();
  // 100 authorised, 101/151/155 cancelled, 110 denied, 217 not found.
  std::string cStat = "100";
  std::string tpAmb = "1";
  // Written after chNFe: protNFe, retCancNFe, procEventoNFe as the answer holds them.
  std::string held = {};
};

// retConsSitNFe, without namespace declaration.
std::string StatusAnswerXml(const StatusAnswerFixture& answer);

// The summary resNFe of the distribution service (resNFe_v1.01.xsd), without namespace
// declaration.
std::string SummaryXml(const std::string& chNFe, const std::string& dhEmi, const std::string& vNF);

// The summary of an event resEvento (resEvento_v1.00.xsd), without namespace declaration.
std::string EventSummaryXml(const std::string& chNFe, const std::string& tpEvento);

// The former cancellation procCancNFe, cancNFe with retCancNFe (NT 2013/002 10.3.2; TRetCancNFe),
// without namespace declaration.
std::string FormerCancellationXml(const std::string& chNFe, const std::string& cStat,
                                  const std::string& nProt);

// A whole file: the XML declaration, then rootMarkup with the NF-e namespace declared as the
// default on its root, named as form says.
std::string NfeDocument(const std::string& rootMarkup,
                        NamespaceForm form = NamespaceForm::kDefault);

// The invoice of AuthorisedInvoiceXml with protocol's key and protNFe, and appended written after
// protNFe inside nfeProc (events appended to the invoice's file), as form says.
std::string InvoiceWithProtocolXml(const ProtocolFixture& protocol,
                                   const std::string& appended = "",
                                   NamespaceForm form = NamespaceForm::kDefault);

}  // namespace testsupport

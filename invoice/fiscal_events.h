#pragma once

#include <string>
#include <vector>

#include "xml/element.h"

namespace invoice {

// One NF-e event as a document shows it: its request (evento/infEvento) and the authority's
// result (retEvento/infEvento), either of which may be missing. Each value is "" when absent.
struct EventRecord {
  // tpEvento, the request's first, else the result's (optional there).
  std::string type;
  // chNFe, the key the event names: the request's first, else the result's (optional there).
  std::string accessKey;
  // The result's cStat: 135, 136 or 155 when the event was registered.
  std::string result;
  // The result's nProt, the number of the event's registration.
  std::string protocol;
  // True when the request or the result says tpAmb 2 (test environment).
  bool testEnvironment = false;
};

// Reads the events a document carries, in document order, each element looked at once.
class EventReader {
 public:
  // Reads the event of request (an evento) and result (a retEvento); either may be empty.
  void Read(const xml::XmlElement& request, const xml::XmlElement& result);

  // Reads the events held directly under holder: its evento and retEvento children, the n-th of
  // one paired with the n-th of the other (procEventoNFe, retEnvEvento, envEvento), then those of
  // each procEventoNFe and retEnvEvento child (appended to an invoice, or in a status answer).
  // The empty handle holds none.
  void ReadHeld(const xml::XmlElement& holder);

  // The events read so far, in the order read.
  const std::vector<EventRecord>& Events() const { return events_; }

 private:
  void ReadPairs(const xml::XmlElement& holder);

  std::vector<EventRecord> events_;
};

// True when event is a cancellation (110111, or 110112 by substitution) that the authority
// registered (result 135, 136 or 155) and that names a key.
bool CancelsInvoice(const EventRecord& event);

// The event's kind in short Portuguese, with its type: "carta de correção (evento 110110)";
// "cancelamento sem registro (evento 110111)" for a cancellation that was not registered;
// "evento 123456" for a type without a name here, "evento" for an event without type.
std::string EventLabel(const EventRecord& event);

}  // namespace invoice

#include "invoice/fiscal_events.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "invoice/element_values.h"

namespace invoice {
namespace {

constexpr std::string_view kCancellation = "110111";
constexpr std::string_view kCancellationBySubstitution = "110112";

// The event types a bookkeeper meets, by the names of their layouts (the taxpayer's guide and
// the technical notes of the recipient's manifestation and of EPEC).
struct EventName {
  std::string_view type;
  std::string_view name;
};
constexpr std::array<EventName, 8> kEventNames{{
    {"110110", "carta de correção"},
    {kCancellation, "cancelamento"},
    {kCancellationBySubstitution, "cancelamento por substituição"},
    {"110140", "EPEC"},
    {"210200", "confirmação da operação"},
    {"210210", "ciência da operação"},
    {"210220", "desconhecimento da operação"},
    {"210240", "operação não realizada"},
}};

bool IsCancellationType(std::string_view type) {
  return type == kCancellation || type == kCancellationBySubstitution;
}

// 135: registered and linked to the invoice; 136: registered before the invoice reached the
// authority; 155: a cancellation registered after its deadline.
bool IsRegistered(std::string_view result) {
  return IsOneOf(result, {"135", "136", "155"});
}

// The text of the request's child called name, else of the result's.
std::string FirstOf(const xml::XmlElement& request, const xml::XmlElement& result,
                    std::string_view name) {
  std::string text = TrimmedText(request.FindChildByName(name));
  return text.empty() ? TrimmedText(result.FindChildByName(name)) : text;
}

}  // namespace

void EventReader::Read(const xml::XmlElement& request, const xml::XmlElement& result) {
  const xml::XmlElement asked = request.FindChildByName("infEvento");
  const xml::XmlElement answered = result.FindChildByName("infEvento");
  EventRecord& event = events_.emplace_back();
  event.type = FirstOf(asked, answered, "tpEvento");
  event.accessKey = FirstOf(asked, answered, "chNFe");
  event.result = TrimmedText(answered.FindChildByName("cStat"));
  event.protocol = TrimmedText(answered.FindChildByName("nProt"));
  event.testEnvironment = TrimmedText(asked.FindChildByName("tpAmb")) == "2" ||
                          TrimmedText(answered.FindChildByName("tpAmb")) == "2";
}

void EventReader::ReadPairs(const xml::XmlElement& holder) {
  const std::vector<xml::XmlElement> requests = holder.FindChildrenByName("evento");
  const std::vector<xml::XmlElement> results = holder.FindChildrenByName("retEvento");
  const std::size_t count = std::max(requests.size(), results.size());
  for (std::size_t i = 0; i < count; ++i) {
    Read(i < requests.size() ? requests[i] : xml::XmlElement(),
         i < results.size() ? results[i] : xml::XmlElement());
  }
}

void EventReader::ReadHeld(const xml::XmlElement& holder) {
  ReadPairs(holder);
  for (const char* nested : {"procEventoNFe", "retEnvEvento"}) {
    for (const xml::XmlElement& inner : holder.FindChildrenByName(nested)) {
      ReadPairs(inner);
    }
  }
}

bool CancelsInvoice(const EventRecord& event) {
  return IsCancellationType(event.type) && IsRegistered(event.result) && !event.accessKey.empty();
}

std::string EventLabel(const EventRecord& event) {
  const auto known = std::find_if(kEventNames.begin(), kEventNames.end(),
                                  [&](const EventName& e) { return e.type == event.type; });
  if (known == kEventNames.end()) {
    return event.type.empty() ? "evento" : "evento " + event.type;
  }
  std::string label(known->name);
  if (IsCancellationType(event.type) && !IsRegistered(event.result)) {
    label += " sem registro";
  }
  return label + " (evento " + event.type + ")";
}

}  // namespace invoice

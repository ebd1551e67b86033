#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classified_documents.h"
#include "document_fixture.h"
#include "invoice/document_kind.h"
#include "invoice_fixture.h"

namespace {

using invoice::Cancellation;
using invoice::DocumentDescription;
using invoice::DocumentKind;
using invoice_test::CancelledKeys;
using invoice_test::ClassifiedDocuments;
using testsupport::EventFixture;
using testsupport::NamespaceForm;
using testsupport::NfeDocument;

const std::string kInvoiceKey = "35240305570714000825550010000000511000000510";
const std::string kOtherKey = "35240305570714000825550010000000521000000526";

EventFixture CancellationOf(const std::string& key, const std::string& result = "135") {
  return {.chNFe = key, .cStat = result, .nProt = "1352400000" + key.substr(39)};
}

std::string InvoiceWithAppended(const std::string& appended,
                                NamespaceForm form = NamespaceForm::kDefault) {
  return testsupport::InvoiceWithProtocolXml({.chNFe = kInvoiceKey}, appended, form);
}

void ExpectCancellation(const Cancellation& cancellation, const std::string& key,
                        const std::string& type, const std::string& protocol,
                        const std::string& status) {
  EXPECT_EQ(cancellation.accessKey, key);
  EXPECT_EQ(cancellation.eventType, type);
  EXPECT_EQ(cancellation.protocol, protocol);
  EXPECT_EQ(cancellation.status, status);
}

// An event appended to an invoice's file cancels the key it names: the file's invoice stays what
// its protocol says, and the run takes out whichever invoice the event names.
TEST(Cancellations, AppendedEventCancelsTheKeyItNamesNotTheFilesInvoice) {
  ClassifiedDocuments documents;
  const DocumentDescription description = documents.Classify(
      InvoiceWithAppended(testsupport::ProcessedEventXml(CancellationOf(kOtherKey))));
  EXPECT_EQ(description.kind, DocumentKind::kAuthorisedInvoice);
  EXPECT_EQ(description.accessKey, kInvoiceKey);
  ASSERT_EQ(description.cancellations.size(), 1u);
  ExpectCancellation(description.cancellations[0], kOtherKey, "110111", "135240000000526", "135");
}

TEST(Cancellations, EveryFormOfAppendedEventIsRead) {
  struct Case {
    const char* name;
    std::string appended;
    std::vector<std::string> cancelledKeys;
  };
  const EventFixture correction = {.chNFe = kInvoiceKey, .tpEvento = "110110"};
  const std::vector<Case> cases = {
      {"processed event",
       testsupport::ProcessedEventXml(CancellationOf(kInvoiceKey)),
       {kInvoiceKey}},
      {"answer alone", testsupport::EventResultXml(CancellationOf(kInvoiceKey)), {kInvoiceKey}},
      {"request and answer",
       testsupport::EventRequestXml(CancellationOf(kInvoiceKey)) +
           testsupport::EventResultXml(CancellationOf(kInvoiceKey)),
       {kInvoiceKey}},
      {"batch answer",
       testsupport::EventBatchAnswerXml({CancellationOf(kInvoiceKey)}),
       {kInvoiceKey}},
      {"correction letter, then a cancellation of another invoice",
       testsupport::ProcessedEventXml(correction) +
           testsupport::ProcessedEventXml(CancellationOf(kOtherKey)),
       {kOtherKey}},
      {"two cancellations",
       testsupport::EventResultXml(CancellationOf(kInvoiceKey)) +
           testsupport::EventResultXml(CancellationOf(kOtherKey)),
       {kInvoiceKey, kOtherKey}},
      {"rejected cancellation",
       testsupport::ProcessedEventXml(CancellationOf(kInvoiceKey, "573")),
       {}},
      {"request only", testsupport::EventRequestXml(CancellationOf(kInvoiceKey)), {}},
      // The location rule's namespace rule: a child in another namespace is not the NF-e's.
      {"event in another namespace",
       "<x:retEvento xmlns:x=\"urn:outro\"><x:infEvento><x:cStat>135</x:cStat><x:chNFe>" +
           kInvoiceKey + "</x:chNFe><x:tpEvento>110111</x:tpEvento></x:infEvento></x:retEvento>",
       {}},
  };
  ClassifiedDocuments documents;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentDescription description = documents.Classify(InvoiceWithAppended(c.appended));
    EXPECT_EQ(description.kind, DocumentKind::kAuthorisedInvoice);
    EXPECT_EQ(description.accessKey, kInvoiceKey);
    EXPECT_EQ(CancelledKeys(description), c.cancelledKeys);
  }
}

// Taxpayer's guide 5.8.2: the batch's own cStat (R07, 128) tells that the batch was processed;
// each event's result is its retEvento/infEvento/cStat (R16).
TEST(Cancellations, OnlyEachEventsOwnResultCounts) {
  struct Case {
    const char* name;
    std::vector<EventFixture> events;
    std::string batchStatus;
    std::vector<std::string> cancelledKeys;
  };
  const std::vector<Case> cases = {
      {"batch processed, event registered", {CancellationOf(kInvoiceKey)}, "128", {kInvoiceKey}},
      {"batch processed, event rejected", {CancellationOf(kInvoiceKey, "573")}, "128", {}},
      {"batch status that reads like a result", {CancellationOf(kInvoiceKey, "573")}, "135", {}},
      {"one registered, one rejected",
       {CancellationOf(kInvoiceKey, "501"), CancellationOf(kOtherKey, "155")},
       "128",
       {kOtherKey}},
      {"a registered correction letter is no cancellation",
       {{.chNFe = kInvoiceKey, .tpEvento = "110110"}},
       "128",
       {}},
  };
  ClassifiedDocuments documents;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentDescription description =
        documents.Classify(NfeDocument(testsupport::EventBatchAnswerXml(c.events, c.batchStatus)));
    EXPECT_EQ(CancelledKeys(description), c.cancelledKeys);
    EXPECT_EQ(description.kind,
              c.cancelledKeys.empty() ? DocumentKind::kOtherDocument : DocumentKind::kCancellation);
  }
}

// The answer's chNFe and tpEvento are optional (TRetEvento, minOccurs 0): the request's tell them.
TEST(Cancellations, KeyAndTypeComeFromTheRequestWhenTheAnswerOmitsThem) {
  EventFixture event = CancellationOf(kOtherKey);
  event.resultNamesEvent = false;
  ClassifiedDocuments documents;
  DocumentDescription description =
      documents.Classify(NfeDocument(testsupport::ProcessedEventXml(event)));
  EXPECT_EQ(description.kind, DocumentKind::kCancellation);
  ASSERT_EQ(description.cancellations.size(), 1u);
  ExpectCancellation(description.cancellations[0], kOtherKey, "110111", "135240000000526", "135");

  // An answer alone that names no invoice cancels nothing it could tell.
  description = documents.Classify(NfeDocument(testsupport::EventResultXml(event)));
  EXPECT_EQ(description.kind, DocumentKind::kOtherDocument);
  EXPECT_EQ(description.label, "evento");
  EXPECT_TRUE(description.cancellations.empty());
}

// A key cancelled by an event of the document is told by that event; a status adds only the keys
// no event cancels.
TEST(Cancellations, StatusesGiveWayToTheEventOfTheSameKey) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<std::string> protocols;
    std::vector<std::string> statuses;
  };
  const std::string event = testsupport::ProcessedEventXml(CancellationOf(kInvoiceKey));
  const std::string formerAnswer =
      "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>1</tpAmb><cStat>101</cStat><chNFe>" +
      kInvoiceKey + "</chNFe><nProt>135100000000051</nProt></infCanc></retCancNFe>";
  const std::vector<Case> cases = {
      {"cancelled status answer holding its event",
       testsupport::StatusAnswerXml({.chNFe = kInvoiceKey, .cStat = "101", .held = event}),
       {"135240000000510"},
       {"135"}},
      {"cancelled status answer holding the former service's answer",
       testsupport::StatusAnswerXml({.chNFe = kInvoiceKey, .cStat = "101", .held = formerAnswer}),
       {"135100000000051"},
       {"101"}},
      {"cancelled status answer alone",
       testsupport::StatusAnswerXml({.chNFe = kInvoiceKey, .cStat = "151"}),
       {""},
       {"151"}},
      {"authorised status answer holding a cancellation",
       testsupport::StatusAnswerXml({.chNFe = kInvoiceKey, .cStat = "100", .held = event}),
       {"135240000000510"},
       {"135"}},
  };
  ClassifiedDocuments documents;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentDescription description = documents.Classify(NfeDocument(c.document));
    EXPECT_EQ(description.kind, DocumentKind::kCancellation);
    std::vector<std::string> protocols, statuses;
    for (const Cancellation& cancellation : description.cancellations) {
      EXPECT_EQ(cancellation.accessKey, kInvoiceKey);
      protocols.push_back(cancellation.protocol);
      statuses.push_back(cancellation.status);
    }
    EXPECT_EQ(protocols, c.protocols);
    EXPECT_EQ(statuses, c.statuses);
  }

  // An invoice cancelled by its own protocol, with its event appended, once.
  const DocumentDescription description = documents.Classify(
      testsupport::InvoiceWithProtocolXml({.chNFe = kInvoiceKey, .cStat = "101"}, event));
  EXPECT_EQ(description.kind, DocumentKind::kCancelledInvoice);
  ASSERT_EQ(description.cancellations.size(), 1u);
  EXPECT_EQ(description.cancellations[0].protocol, "135240000000510");
}

// Roots and children are found by local name whatever the prefix, and in the NF-e namespace
// however it is declared.
TEST(Cancellations, EveryNamespaceFormTellsTheSame) {
  struct Case {
    const char* name;
    std::string rootMarkup;  // written in the default namespace, then in each form
  };
  const std::string appended = testsupport::ProcessedEventXml(CancellationOf(kOtherKey));
  const std::vector<Case> cases = {
      {"invoice with an appended event", ""},
      {"cancellation", testsupport::ProcessedEventXml(CancellationOf(kOtherKey))},
      {"batch answer", testsupport::EventBatchAnswerXml({CancellationOf(kOtherKey)})},
      {"status answer",
       testsupport::StatusAnswerXml({.chNFe = kOtherKey, .cStat = "100", .held = appended})},
      {"correction letter",
       testsupport::ProcessedEventXml({.chNFe = kOtherKey, .tpEvento = "110110"})},
      {"summary", testsupport::SummaryXml(kOtherKey, "2024-03-05T09:07:00-03:00", "1.00")},
  };
  ClassifiedDocuments documents;
  for (const Case& c : cases) {
    const auto document = [&](NamespaceForm form) {
      return c.rootMarkup.empty() ? InvoiceWithAppended(appended, form)
                                  : NfeDocument(c.rootMarkup, form);
    };
    const DocumentDescription expected = documents.Classify(document(NamespaceForm::kDefault));
    for (const NamespaceForm form :
         {NamespaceForm::kNone, NamespaceForm::kPrefixed, NamespaceForm::kRepeated}) {
      SCOPED_TRACE(std::string(c.name) + ", form " + std::to_string(static_cast<int>(form)));
      const DocumentDescription description = documents.Classify(document(form));
      EXPECT_EQ(description.kind, expected.kind);
      EXPECT_EQ(description.label, expected.label);
      EXPECT_EQ(description.accessKey, expected.accessKey);
      EXPECT_EQ(CancelledKeys(description), CancelledKeys(expected));
    }
  }
}

}  // namespace

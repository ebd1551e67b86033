#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "classified_documents.h"
#include "document_fixture.h"
#include "invoice/document_kind.h"
#include "invoice/invoice_reader.h"
#include "invoice/refusal_reasons.h"
#include "linear_cost.h"
#include "temp_documents.h"

namespace {

using invoice::DocumentDescription;
using invoice::DocumentKind;

std::filesystem::path SamplesDir() {
  return EXTRAIR_SAMPLES_DIR;
}

#define SKIP_WITHOUT_SAMPLES()                                              \
  if (!std::filesystem::is_directory(SamplesDir())) {                       \
    GTEST_SKIP() << "sample invoices not found at " << SamplesDir()         \
                 << " (set EXTRAIR_SAMPLES_DIR to the nfe-samples folder)"; \
  }

struct SampleCase {
  DocumentKind kind;
  std::string accessKey;
  std::string protocolStatus;
  // Each cancellation as "key protocol status".
  std::vector<std::string> cancellations;
  std::string label;
  bool testEnvironment;
};

// The samples that are not plain authorised invoices, as their own elements say.
const std::map<std::string, SampleCase> kSpecialSamples = {
    {"speda-cancelada_55_new.xml",
     {DocumentKind::kAuthorisedInvoice,
      "35210258716523000119550000000573661346317847",
      "100",
      {"35210258716523000119550000000573661346317847 135210128997350 135"},
      "",
      false}},
    {"brnfe-cancelada.xml",
     {DocumentKind::kAuthorisedInvoice,
      "42170611111111111111550010000000181201601017",
      "100",
      {"42170611111111111111550010000000181201601017 342170035680552 135"},
      "",
      true}},
    {"brnfe-event_cancel.xml",
     {DocumentKind::kCancellation,
      "42170108897094000155550010000000051201601010",
      "",
      {"42170108897094000155550010000000051201601010 342170000000906 135"},
      "cancelamento (evento 110111)",
      true}},
    {"brdanfe-nfce-authorized-cancellation-event.xml",
     {DocumentKind::kCancellation,
      "42200310845180000166550010000016291182910233",
      "",
      {"42200310845180000166550010000016291182910233 342200000151784 135"},
      "cancelamento (evento 110111)",
      false}},
    {"speda-110110-procEventoNfe.xml",
     {DocumentKind::kOtherDocument,
      "53181011028793000173550010000066701204276800",
      "",
      {},
      "carta de correção (evento 110110)",
      false}},
    {"nfephp-11101284613439000180550010000004881093997017-nfeCancNFe.xml",
     {DocumentKind::kCancelledInvoice,
      "11101284613439000180550010000004881093997017",
      "101",
      {"11101284613439000180550010000004881093997017  101"},
      "",
      true}},
    {"speda-nfce112_2.xml",
     {DocumentKind::kAuthorisedInvoice,
      "41200323285089000185650010000013051817822496",
      "150",
      {},
      "",
      true}},
    {"spednfe-NFe.xml", {DocumentKind::kUnauthorisedInvoice, "", "", {}, "", true}},
    {"spednfe-nfce.xml", {DocumentKind::kUnauthorisedInvoice, "", "", {}, "", false}},
    {"bfr-nfe_mei.xml", {DocumentKind::kUnauthorisedInvoice, "", "", {}, "", false}},
    {"spednfe-nfe_v4.00_PL_009q.xml", {DocumentKind::kUnauthorisedInvoice, "", "", {}, "", false}},
};

std::vector<std::string> CancellationTexts(const DocumentDescription& description) {
  std::vector<std::string> texts;
  for (const invoice::Cancellation& cancellation : description.cancellations) {
    texts.push_back(cancellation.accessKey + " " + cancellation.protocol + " " +
                    cancellation.status);
  }
  return texts;
}

bool IsInvoiceKind(DocumentKind kind) {
  return kind == DocumentKind::kAuthorisedInvoice || kind == DocumentKind::kCancelledInvoice ||
         kind == DocumentKind::kDeniedInvoice || kind == DocumentKind::kInvoiceOfOtherStatus;
}

// Every sample is told by its own elements, and agrees with the invoice reader: an invoice is
// located with the same key and number, an invoice without authorisation is refused for the
// same reason, word for word.
TEST(DocumentSamples, EverySampleIsToldAndAgreesWithTheReader) {
  SKIP_WITHOUT_SAMPLES();
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(SamplesDir())) {
    if (entry.path().extension() == ".xml") {
      paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty());
  invoice::InvoiceReader reader;
  std::size_t special = 0;
  for (const std::filesystem::path& path : paths) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    reader.Load(path.string());
    const DocumentDescription description = invoice::ClassifyDocument(*reader.XMLLeitor);
    const auto found = kSpecialSamples.find(name);
    if (found == kSpecialSamples.end()) {
      EXPECT_EQ(description.kind, DocumentKind::kAuthorisedInvoice);
      EXPECT_EQ(description.protocolStatus, "100");
      EXPECT_TRUE(description.cancellations.empty());
    } else {
      ++special;
      const SampleCase& expected = found->second;
      EXPECT_EQ(description.kind, expected.kind);
      EXPECT_EQ(description.accessKey, expected.accessKey);
      EXPECT_EQ(description.protocolStatus, expected.protocolStatus);
      EXPECT_EQ(CancellationTexts(description), expected.cancellations);
      EXPECT_EQ(description.label, expected.label);
      EXPECT_EQ(description.testEnvironment, expected.testEnvironment);
    }
    if (IsInvoiceKind(description.kind)) {
      ASSERT_NO_THROW(reader.PLocalizaTagsXML());
      EXPECT_EQ(description.accessKey, reader.ChaveNF.Text());
      EXPECT_EQ(description.listing.number, reader.NumNFXML.Text());
      EXPECT_EQ(description.listing.model, reader.ModeloXML.Text());
      EXPECT_EQ(description.listing.total, reader.ValorTotNf.Text());
      EXPECT_FALSE(description.listing.issued.empty());
    } else if (description.kind == DocumentKind::kUnauthorisedInvoice) {
      EXPECT_EQ(description.refusalReason, invoice::kNoProtocolReason);
      try {
        reader.PLocalizaTagsXML();
        ADD_FAILURE() << "the reader located an invoice without authorisation";
      } catch (const base::Error& error) {
        EXPECT_EQ(error.what(), description.refusalReason);
      }
    }
  }
  EXPECT_EQ(special, kSpecialSamples.size());
}

// The separate cancellation events of the samples name invoices of the samples.
TEST(DocumentSamples, SeparateCancellationsNameTheirInvoices) {
  SKIP_WITHOUT_SAMPLES();
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"brnfe-event_cancel.xml", "brnfe-with_proc.xml"},
      {"brdanfe-nfce-authorized-cancellation-event.xml", "brdanfe-nfce-authorized.xml"},
  };
  xml::XmlDocument document;
  for (const auto& [event, invoiceFile] : pairs) {
    SCOPED_TRACE(event);
    document.Load((SamplesDir() / event).string());
    const DocumentDescription cancellation = invoice::ClassifyDocument(document);
    document.Load((SamplesDir() / invoiceFile).string());
    const DocumentDescription invoice = invoice::ClassifyDocument(document);
    EXPECT_EQ(invoice.kind, DocumentKind::kAuthorisedInvoice);
    ASSERT_EQ(cancellation.cancellations.size(), 1u);
    EXPECT_EQ(cancellation.cancellations[0].accessKey, invoice.accessKey);
  }
}

// A loaded invoice with `events` cancellations appended, half as processed events and half as
// bare results.
void LoadWithEvents(xml::XmlDocument& document, invoice_test::TempDocuments& files, int events) {
  std::string appended;
  for (int i = 0; i < events; ++i) {
    testsupport::EventFixture event;
    appended +=
        i % 2 == 0 ? testsupport::ProcessedEventXml(event) : testsupport::EventResultXml(event);
  }
  document.Load(files.Write(testsupport::InvoiceWithProtocolXml({}, appended)));
}

// More events must take proportionally longer to classify, no more: each event is looked at a
// fixed number of times.
TEST(DocumentSamples, ClassifyingGrowsLinearlyWithTheEvents) {
  invoice_test::TempDocuments files;
  xml::XmlDocument single;
  xml::XmlDocument larger;
  constexpr int kEvents = 2000;
  LoadWithEvents(single, files, kEvents);
  LoadWithEvents(larger, files, testsupport::kSizeFactor * kEvents);
  const auto classify = [](const xml::XmlDocument& document, int events) {
    EXPECT_EQ(invoice::ClassifyDocument(document).cancellations.size(),
              static_cast<std::size_t>(events));
  };
  const testsupport::Costs costs =
      testsupport::ShortestTimes([&] { classify(single, kEvents); },
                                 [&] { classify(larger, testsupport::kSizeFactor * kEvents); });
  EXPECT_LE(costs.larger, testsupport::kLinearBound * costs.single)
      << "single " << costs.single << " s, larger " << costs.larger << " s";
}

}  // namespace

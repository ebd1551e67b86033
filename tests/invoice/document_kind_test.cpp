#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classified_documents.h"
#include "document_fixture.h"
#include "invoice/document_kind.h"
#include "invoice/refusal_reasons.h"
#include "invoice_fixture.h"

namespace {

using invoice::DocumentDescription;
using invoice::DocumentKind;
using invoice_test::CancelledKeys;
using invoice_test::ClassifiedDocuments;
using testsupport::EventFixture;
using testsupport::NfeDocument;
using testsupport::ProtocolFixture;

// The reader's own texts, which its tests pin word for word.
const std::string kNoProtocol = invoice::kNoProtocolReason;
const std::string kNoInfProt = invoice::kNoInfProtReason;

const std::string kKey = "35240305570714000825550010000004211000004219";

// An invoice of kKey whose protocol says status.
std::string InvoiceOfStatus(const std::string& status) {
  return testsupport::InvoiceWithProtocolXml({.chNFe = kKey, .cStat = status});
}

// NFe/infNFe of kKey (leiauteNFe_v4.00.xsd, TNFe), without namespace declaration.
const std::string kBareInvoice =
    "<NFe><infNFe Id=\"NFe" + kKey +
    "\" versao=\"4.00\"><ide><mod>55</mod><serie>1</serie><nNF>421</nNF>"
    "<dhEmi>2024-03-05T09:07:00-03:00</dhEmi><tpAmb>1</tpAmb></ide>"
    "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe></NFe>";

// A cancellation event of kKey with the given type and result.
EventFixture EventOf(const std::string& type, const std::string& result = "135") {
  return {.chNFe = kKey, .tpEvento = type, .cStat = result};
}

std::string ProcessedEvent(const std::string& type, const std::string& result = "135") {
  return NfeDocument(testsupport::ProcessedEventXml(EventOf(type, result)));
}

struct KindCase {
  const char* name;
  std::string document;
  DocumentKind kind;
  std::string label;
  std::string accessKey;
  std::vector<std::string> cancelledKeys;
  std::string refusalReason = {};
};

TEST(DocumentKind, EachKindOfFileIsToldApart) {
  testsupport::InvoiceFixture withoutProtocol;
  withoutProtocol.protocol = "";
  testsupport::InvoiceFixture withEmptyProtocol;
  withEmptyProtocol.protocol = R"(<protNFe versao="4.00"/>)";
  testsupport::InvoiceFixture withoutStatus;
  withoutStatus.chNFe = kKey;
  withoutStatus.protocol = "<protNFe versao=\"4.00\"><infProt><chNFe>" + kKey +
                           "</chNFe><nProt>1</nProt></infProt></protNFe>";
  testsupport::InvoiceFixture protocolAlone;
  protocolAlone.hasNFe = false;
  protocolAlone.chNFe = kKey;
  const std::string authorisation = testsupport::ProtocolXml({.chNFe = kKey});

  const std::vector<KindCase> cases = {
      // Invoices, by their protocol's cStat.
      {"authorised", InvoiceOfStatus("100"), DocumentKind::kAuthorisedInvoice, "", kKey, {}},
      {"authorised late", InvoiceOfStatus("150"), DocumentKind::kAuthorisedInvoice, "", kKey, {}},
      {"cancelled", InvoiceOfStatus("101"), DocumentKind::kCancelledInvoice, "", kKey, {kKey}},
      {"cancelled late", InvoiceOfStatus("151"), DocumentKind::kCancelledInvoice, "", kKey, {kKey}},
      {"cancelled late by event",
       InvoiceOfStatus("155"),
       DocumentKind::kCancelledInvoice,
       "",
       kKey,
       {kKey}},
      {"denied", InvoiceOfStatus("110"), DocumentKind::kDeniedInvoice, "", kKey, {}},
      {"denied, issuer", InvoiceOfStatus("301"), DocumentKind::kDeniedInvoice, "", kKey, {}},
      {"denied, recipient", InvoiceOfStatus("302"), DocumentKind::kDeniedInvoice, "", kKey, {}},
      {"denied, recipient's state",
       InvoiceOfStatus("303"),
       DocumentKind::kDeniedInvoice,
       "",
       kKey,
       {}},
      {"another status", InvoiceOfStatus("204"), DocumentKind::kInvoiceOfOtherStatus, "", kKey, {}},
      {"no status",
       testsupport::AuthorisedInvoiceXml(withoutStatus),
       DocumentKind::kInvoiceOfOtherStatus,
       "",
       kKey,
       {}},
      // A status with markup inside is no status: the rule of a missing one.
      {"status holding markup",
       InvoiceOfStatus("1<b>0</b>1"),
       DocumentKind::kInvoiceOfOtherStatus,
       "",
       kKey,
       {}},
      // Invoices without authorisation, refused as the reader refuses them.
      {"bare NFe",
       NfeDocument(kBareInvoice),
       DocumentKind::kUnauthorisedInvoice,
       "",
       "",
       {},
       kNoProtocol},
      {"nfeProc without protNFe",
       testsupport::AuthorisedInvoiceXml(withoutProtocol),
       DocumentKind::kUnauthorisedInvoice,
       "",
       "",
       {},
       kNoProtocol},
      {"protNFe without infProt",
       testsupport::AuthorisedInvoiceXml(withEmptyProtocol),
       DocumentKind::kUnauthorisedInvoice,
       "",
       "",
       {},
       kNoInfProt},
      // leiauteNFe_v4.00.xsd, TEnviNFe.
      {"submission batch",
       NfeDocument(R"(<enviNFe versao="4.00"><idLote>1</idLote><indSinc>1</indSinc>)" +
                   kBareInvoice + "</enviNFe>"),
       DocumentKind::kUnauthorisedInvoice,
       "",
       "",
       {},
       kNoProtocol},
      // NT 2013/002 10.2: nfeProc one level down, where the location rule never looked.
      {"B2B wrapper",
       NfeDocument("<nfeProcB2B><nfeProc versao=\"4.00\">" + kBareInvoice + authorisation +
                   "</nfeProc></nfeProcB2B>"),
       DocumentKind::kUnauthorisedInvoice,
       "",
       "",
       {},
       kNoProtocol},
      // Cancellations.
      {"cancellation",
       ProcessedEvent("110111"),
       DocumentKind::kCancellation,
       "cancelamento (evento 110111)",
       kKey,
       {kKey}},
      {"cancellation registered without the invoice",
       ProcessedEvent("110111", "136"),
       DocumentKind::kCancellation,
       "cancelamento (evento 110111)",
       kKey,
       {kKey}},
      {"cancellation registered late",
       ProcessedEvent("110111", "155"),
       DocumentKind::kCancellation,
       "cancelamento (evento 110111)",
       kKey,
       {kKey}},
      {"cancellation by substitution",
       ProcessedEvent("110112"),
       DocumentKind::kCancellation,
       "cancelamento por substituição (evento 110112)",
       kKey,
       {kKey}},
      {"answer alone",
       NfeDocument(testsupport::EventResultXml(EventOf("110111"))),
       DocumentKind::kCancellation,
       "cancelamento (evento 110111)",
       kKey,
       {kKey}},
      {"batch answer",
       NfeDocument(testsupport::EventBatchAnswerXml({EventOf("110111")})),
       DocumentKind::kCancellation,
       "cancelamento (evento 110111)",
       kKey,
       {kKey}},
      {"status answer, cancelled",
       NfeDocument(testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "101"})),
       DocumentKind::kCancellation,
       "consulta de situação da NF-e",
       kKey,
       {kKey}},
      {"status answer, cancelled late",
       NfeDocument(testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "151"})),
       DocumentKind::kCancellation,
       "consulta de situação da NF-e",
       kKey,
       {kKey}},
      {"status answer, cancelled by a late event",
       NfeDocument(testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "155"})),
       DocumentKind::kCancellation,
       "consulta de situação da NF-e",
       kKey,
       {kKey}},
      {"former cancellation",
       NfeDocument(testsupport::FormerCancellationXml(kKey, "101", "1")),
       DocumentKind::kCancellation,
       "cancelamento",
       kKey,
       {kKey}},
      // Events that cancel nothing.
      {"cancellation rejected",
       ProcessedEvent("110111", "573"),
       DocumentKind::kOtherDocument,
       "cancelamento sem registro (evento 110111)",
       kKey,
       {}},
      {"cancellation request alone",
       NfeDocument(testsupport::EventRequestXml(EventOf("110111"))),
       DocumentKind::kOtherDocument,
       "cancelamento sem registro (evento 110111)",
       kKey,
       {}},
      // Taxpayer's guide 5.8.1: the batch of requests, envEvento.
      {"batch of requests",
       NfeDocument("<envEvento versao=\"1.00\"><idLote>1</idLote>" +
                   testsupport::EventRequestXml(EventOf("110111")) + "</envEvento>"),
       DocumentKind::kOtherDocument,
       "cancelamento sem registro (evento 110111)",
       kKey,
       {}},
      {"batch answer without results",
       NfeDocument(testsupport::EventBatchAnswerXml({}, "128")),
       DocumentKind::kOtherDocument,
       "evento",
       "",
       {}},
      {"former cancellation refused",
       NfeDocument(testsupport::FormerCancellationXml(kKey, "218", "")),
       DocumentKind::kOtherDocument,
       "pedido de cancelamento sem homologação",
       kKey,
       {}},
      {"correction letter",
       ProcessedEvent("110110"),
       DocumentKind::kOtherDocument,
       "carta de correção (evento 110110)",
       kKey,
       {}},
      {"EPEC",
       ProcessedEvent("110140"),
       DocumentKind::kOtherDocument,
       "EPEC (evento 110140)",
       kKey,
       {}},
      {"confirmation",
       ProcessedEvent("210200"),
       DocumentKind::kOtherDocument,
       "confirmação da operação (evento 210200)",
       kKey,
       {}},
      {"acknowledgement",
       ProcessedEvent("210210"),
       DocumentKind::kOtherDocument,
       "ciência da operação (evento 210210)",
       kKey,
       {}},
      {"unknown operation",
       ProcessedEvent("210220"),
       DocumentKind::kOtherDocument,
       "desconhecimento da operação (evento 210220)",
       kKey,
       {}},
      {"operation not done",
       ProcessedEvent("210240"),
       DocumentKind::kOtherDocument,
       "operação não realizada (evento 210240)",
       kKey,
       {}},
      {"event without a name here",
       ProcessedEvent("110130"),
       DocumentKind::kOtherDocument,
       "evento 110130",
       kKey,
       {}},
      {"status answer, authorised (holds protNFe, no NFe)",
       NfeDocument(
           testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "100", .held = authorisation})),
       DocumentKind::kOtherDocument,
       "consulta de situação da NF-e",
       kKey,
       {}},
      {"status answer, not found",
       NfeDocument(testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "217"})),
       DocumentKind::kOtherDocument,
       "consulta de situação da NF-e",
       kKey,
       {}},
      // Summaries.
      {"summary",
       NfeDocument(testsupport::SummaryXml(kKey, "2024-03-05T09:07:00-03:00", "10.00")),
       DocumentKind::kSummary,
       "",
       kKey,
       {}},
      {"summary of an event",
       NfeDocument(testsupport::EventSummaryXml(kKey, "110111")),
       DocumentKind::kOtherDocument,
       "resumo de evento 110111",
       kKey,
       {}},
      // Documents of other layouts, each with the root and namespace its layout gives it.
      {"protocol without its invoice",
       testsupport::AuthorisedInvoiceXml(protocolAlone),
       DocumentKind::kOtherDocument,
       "protocolo de autorização sem a NF-e",
       "",
       {}},
      {"answer to a receipt query (TRetConsReciNFe)",
       NfeDocument("<retConsReciNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>104</cStat>" +
                   authorisation + "</retConsReciNFe>"),
       DocumentKind::kOtherDocument,
       "retorno da autorização",
       "",
       {}},
      {"numbering cancellation request (TInutNFe)",
       NfeDocument("<inutNFe versao=\"4.00\"><infInut Id=\"ID1\"><tpAmb>1</tpAmb>"
                   "<xServ>INUTILIZAR</xServ><nNFIni>5</nNFIni><nNFFin>9</nNFFin></infInut>"
                   "</inutNFe>"),
       DocumentKind::kOtherDocument,
       "inutilização de numeração",
       "",
       {}},
      {"numbering cancellation (TProcInutNFe)",
       NfeDocument("<procInutNFe versao=\"4.00\"><inutNFe versao=\"4.00\"/><retInutNFe "
                   "versao=\"4.00\"><infInut><cStat>102</cStat></infInut></retInutNFe>"
                   "</procInutNFe>"),
       DocumentKind::kOtherDocument,
       "inutilização de numeração",
       "",
       {}},
      {"numbering cancellation answer (TRetInutNFe)",
       NfeDocument("<retInutNFe versao=\"4.00\"><infInut><cStat>102</cStat></infInut>"
                   "</retInutNFe>"),
       DocumentKind::kOtherDocument,
       "inutilização de numeração",
       "",
       {}},
      {"CT-e",
       R"(<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00"><CTe>)"
       R"(<infCte/></CTe><protCTe><infProt><cStat>100</cStat></infProt></protCTe>)"
       "</cteProc>",
       DocumentKind::kOtherDocument,
       "CT-e",
       "",
       {}},
      {"CT-e event, prefixed",
       R"(<c:procEventoCTe xmlns:c="http://www.portalfiscal.inf.br/cte" versao="4.00"/>)",
       DocumentKind::kOtherDocument,
       "CT-e",
       "",
       {}},
      {"CT-e without namespace",
       "<cteProc><CTe/></cteProc>",
       DocumentKind::kOtherDocument,
       "CT-e",
       "",
       {}},
      {"MDF-e",
       R"(<mdfeProc xmlns="http://www.portalfiscal.inf.br/mdfe" versao="3.00">)"
       "<MDFe/></mdfeProc>",
       DocumentKind::kOtherDocument,
       "MDF-e",
       "",
       {}},
      {"NFS-e, national layout",
       R"(<NFSe xmlns="http://www.sped.fazenda.gov.br/nfse" versao="1.00"><infNFSe/></NFSe>)",
       DocumentKind::kOtherDocument,
       "NFS-e",
       "",
       {}},
      {"NFS-e, ABRASF layout",
       R"(<CompNfse xmlns="http://www.abrasf.org.br/nfse.xsd"><Nfse/></CompNfse>)",
       DocumentKind::kOtherDocument,
       "NFS-e",
       "",
       {}},
      {"any other XML",
       "<planilha><linha/></planilha>",
       DocumentKind::kOtherDocument,
       "XML de outro tipo (planilha)",
       "",
       {}},
      {"any other XML, prefixed",
       R"(<x:dados xmlns:x="urn:x"/>)",
       DocumentKind::kOtherDocument,
       "XML de outro tipo (dados)",
       "",
       {}},
  };
  ClassifiedDocuments documents;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentDescription description = documents.Classify(c.document);
    EXPECT_EQ(description.kind, c.kind);
    EXPECT_EQ(description.label, c.label);
    EXPECT_EQ(description.accessKey, c.accessKey);
    EXPECT_EQ(CancelledKeys(description), c.cancelledKeys);
    EXPECT_EQ(description.refusalReason, c.refusalReason);
  }
}

TEST(DocumentKind, NothingLoadedIsAnOtherDocument) {
  xml::XmlDocument document;
  const DocumentDescription description = invoice::ClassifyDocument(document);
  EXPECT_EQ(description.kind, DocumentKind::kOtherDocument);
  EXPECT_EQ(description.label, "XML de outro tipo");
  EXPECT_TRUE(description.cancellations.empty());
}

// The reader's location follows the classification, so it must find the document as loaded.
TEST(DocumentKind, ClassifyingCreatesNoElement) {
  ClassifiedDocuments documents;
  documents.Classify(NfeDocument("<nfeProc versao=\"4.00\"><NFe/></nfeProc>"));
  const xml::XmlElement root = documents.Document().DocumentElement();
  EXPECT_TRUE(root.FindChildByName("protNFe").Empty());
  EXPECT_TRUE(root.FindChildByName("NFe").FindChildByName("infNFe").Empty());
  EXPECT_EQ(root.FindChildrenByName("NFe").size(), 1u);
}

TEST(DocumentKind, ProtocolValuesAndListingOfAnInvoice) {
  testsupport::InvoiceFixture invoice;
  invoice.chNFe = kKey;
  invoice.nNF = "421";
  invoice.mod = "65";
  invoice.serie = "3";
  invoice.dhEmi = "2024-03-05T09:07:00-03:00";
  invoice.totals["vNF"] = "1234.56";
  invoice.protocol = testsupport::ProtocolXml({.chNFe = kKey, .nProt = "135240000000421"});
  ClassifiedDocuments documents;
  DocumentDescription description = documents.Classify(testsupport::AuthorisedInvoiceXml(invoice));
  EXPECT_EQ(description.protocolStatus, "100");
  EXPECT_EQ(description.protocolNumber, "135240000000421");
  EXPECT_FALSE(description.testEnvironment);
  EXPECT_EQ(description.listing.number, "421");
  EXPECT_EQ(description.listing.model, "65");
  EXPECT_EQ(description.listing.series, "3");
  EXPECT_EQ(description.listing.issued, "2024-03-05T09:07:00-03:00");
  EXPECT_EQ(description.listing.total, "1234.56");

  // Layout 2.00 dates the invoice with ide/dEmi (leiauteNFe_v2.00.xsd); blanks around values are
  // no part of them.
  description = documents.Classify(NfeDocument(
      "<nfeProc versao=\"2.00\"><NFe><infNFe versao=\"2.00\"><ide><mod>55</mod><serie>1</serie>"
      "<nNF>\n  77\n</nNF><dEmi>2010-12-01</dEmi><tpAmb>1</tpAmb></ide><total><ICMSTot>"
      "<vNF> 5.00 </vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"2.00\"><infProt>"
      "<chNFe> " +
      kKey + " </chNFe><cStat>\t101\r\n</cStat></infProt></protNFe></nfeProc>"));
  EXPECT_EQ(description.kind, DocumentKind::kCancelledInvoice);
  EXPECT_EQ(description.accessKey, kKey);
  EXPECT_EQ(description.listing.number, "77");
  EXPECT_EQ(description.listing.issued, "2010-12-01");
  EXPECT_EQ(description.listing.total, "5.00");

  // A refused invoice is still listed by what it says.
  description = documents.Classify(NfeDocument(kBareInvoice));
  EXPECT_EQ(description.listing.number, "421");
  EXPECT_EQ(description.listing.total, "10.00");

  description = documents.Classify(
      NfeDocument(testsupport::SummaryXml(kKey, "2024-03-05T09:07:00-03:00", "99.90")));
  EXPECT_EQ(description.listing.issued, "2024-03-05T09:07:00-03:00");
  EXPECT_EQ(description.listing.total, "99.90");
  EXPECT_EQ(description.protocolNumber, "135240000000001");
}

TEST(DocumentKind, TestEnvironmentFromAnyOfTheDocumentsOwnStatements) {
  struct Case {
    const char* name;
    std::string document;
    bool testEnvironment;
  };
  std::string issuedInTest = kBareInvoice;
  issuedInTest.replace(issuedInTest.find("<tpAmb>1"), 8, "<tpAmb>2");
  EventFixture testEvent = EventOf("110111");
  testEvent.tpAmb = "2";
  std::string testBatch = testsupport::EventBatchAnswerXml({EventOf("110111")});
  testBatch.replace(testBatch.find("<tpAmb>1"), 8, "<tpAmb>2");
  const std::vector<Case> cases = {
      {"production invoice", InvoiceOfStatus("100"), false},
      {"authorised in test", testsupport::InvoiceWithProtocolXml({.chNFe = kKey, .tpAmb = "2"}),
       true},
      {"issued in test, refused", NfeDocument(issuedInTest), true},
      {"status answer in test",
       NfeDocument(testsupport::StatusAnswerXml({.chNFe = kKey, .cStat = "101", .tpAmb = "2"})),
       true},
      {"event in test", NfeDocument(testsupport::ProcessedEventXml(testEvent)), true},
      {"batch answer in test", NfeDocument(testBatch), true},
      {"production event", ProcessedEvent("110111"), false},
  };
  ClassifiedDocuments documents;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(documents.Classify(c.document).testEnvironment, c.testEnvironment);
  }
}

}  // namespace

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "invoice/invoice_reader.h"
#include "invoice_fixture.h"
#include "temp_documents.h"

namespace {

const std::string kAccessKey = "35240305570714000825550010000000011000000013";

// An authorised invoice whose root carries `count` attributes before its default namespace
// declaration, and `count` children named NFe and protNFe in another namespace, whose URI differs
// from the invoice's only in its last byte after uriPadding bytes, before the real ones. Lookups
// that resolved or compared URIs per candidate child cost count squared (or count times the URI's
// length).
std::string CraftedInvoice(int count, int uriPadding) {
  testsupport::InvoiceFixture invoice;
  invoice.nNF = "42";
  invoice.chNFe = kAccessKey;
  std::string document = testsupport::AuthorisedInvoiceXml(invoice);
  const std::size_t rootStart = document.find("<nfeProc");
  const std::size_t rootEnd = document.find('>', rootStart) + 1;

  const std::string base = "http://www.portalfiscal.inf.br/nfe" + std::string(uriPadding, 'x');
  std::string root = "<nfeProc";
  for (int i = 0; i < count; ++i) {
    root += " a" + std::to_string(i) + "=\"\"";
  }
  root += " xmlns=\"" + base + "\" xmlns:o=\"" + base + "o\">";
  for (int i = 0; i < count; ++i) {
    root += "<o:NFe/><o:protNFe/>";
  }
  return document.replace(rootStart, rootEnd - rootStart, root);
}

// The steps that loading and locating the invoice take.
std::uint64_t StepsToLocate(const std::string& document) {
  invoice_test::TempDocuments files;
  invoice::InvoiceReader reader;
  reader.Load(files.Write(document));
  reader.PLocalizaTagsXML();
  EXPECT_EQ(reader.NumNFXML.Text(), "42");
  EXPECT_EQ(reader.ChaveNF.Text(), kAccessKey);
  return reader.XMLLeitor->WorkSteps();
}

// Counts of elementary steps, not time: twice the file must cost at most about twice the steps.
TEST(XmlLinearCost, LoadAndLookupsGrowLinearlyWithTheFile) {
  struct Shape {
    const char* name;
    int count;
    int uriPadding;
  };
  for (const Shape& shape : {Shape{"many attributes and same-named children", 4000, 0},
                             Shape{"long namespace URIs", 2000, 40000}}) {
    SCOPED_TRACE(shape.name);
    const std::uint64_t single = StepsToLocate(CraftedInvoice(shape.count, shape.uriPadding));
    const std::uint64_t doubled =
        StepsToLocate(CraftedInvoice(2 * shape.count, 2 * shape.uriPadding));
    EXPECT_GT(single, static_cast<std::uint64_t>(shape.count));
    EXPECT_LE(doubled, single * 21 / 10) << "single " << single << ", doubled " << doubled;
  }
}

}  // namespace

#include <string>

#include <gtest/gtest.h>

#include "invoice/invoice_reader.h"
#include "invoice_fixture.h"
#include "linear_cost.h"
#include "temp_documents.h"

namespace {

const std::string kAccessKey = "35240305570714000825550010000000011000000013";

// An authorised invoice whose root element's start tag is replaced by root.
std::string InvoiceWithRoot(const std::string& root) {
  testsupport::InvoiceFixture invoice;
  invoice.nNF = "42";
  invoice.chNFe = kAccessKey;
  std::string document = testsupport::AuthorisedInvoiceXml(invoice);
  const std::size_t rootStart = document.find("<nfeProc");
  const std::size_t rootEnd = document.find('>', rootStart) + 1;
  return document.replace(rootStart, rootEnd - rootStart, root);
}

// An invoice whose root carries `count` attributes before its default namespace declaration, and
// `count` children named NFe and protNFe in another namespace, whose URI differs from the
// invoice's only in its last byte after uriPadding bytes, before the real ones. Lookups that
// resolved or compared URIs per candidate child cost count squared (or count times the URI's
// length).
std::string CraftedInvoice(int count, int uriPadding) {
  const std::string base = "http://www.portalfiscal.inf.br/nfe" + std::string(uriPadding, 'x');
  std::string root = "<nfeProc";
  for (int i = 0; i < count; ++i) {
    root += " a" + std::to_string(i) + "=\"\"";
  }
  root += " xmlns=\"" + base + "\" xmlns:o=\"" + base + "o\">";
  for (int i = 0; i < count; ++i) {
    root += "<o:NFe/><o:protNFe/>";
  }
  return InvoiceWithRoot(root);
}

// An invoice whose root carries an attribute of `count` references "&amp;". Decoding that
// measured the rest of the value at each reference costs count squared.
std::string ManyReferencesInvoice(int count) {
  std::string references;
  references.reserve(5 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    references += "&amp;";
  }
  return InvoiceWithRoot("<nfeProc a=\"" + references +
                         "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
}

// Loads and locates the invoice at path, checking that it was read.
void Locate(invoice::InvoiceReader& reader, const std::string& path) {
  reader.Load(path);
  reader.PLocalizaTagsXML();
  EXPECT_EQ(reader.NumNFXML.Text(), "42");
  EXPECT_EQ(reader.ChaveNF.Text(), kAccessKey);
}

// The shortest times that loading and locating each document took.
testsupport::Costs TimesToLocate(const std::string& single, const std::string& larger) {
  invoice_test::TempDocuments files;
  const std::string singlePath = files.Write(single);
  const std::string largerPath = files.Write(larger);
  invoice::InvoiceReader reader;
  return testsupport::ShortestTimes([&] { Locate(reader, singlePath); },
                                    [&] { Locate(reader, largerPath); });
}

// Each larger file is kSizeFactor times the single one, so that a quadratic cost takes about
// sixteen times as long; the single file takes a millisecond at least.
TEST(XmlLinearCost, LoadAndLookupsGrowLinearlyWithTheFile) {
  struct Shape {
    const char* name;
    std::string single;
    std::string larger;
  };
  const Shape shapes[] = {
      {"many attributes and same-named children", CraftedInvoice(4000, 0),
       CraftedInvoice(16000, 0)},
      {"long namespace URIs", CraftedInvoice(4000, 80000), CraftedInvoice(16000, 320000)},
      {"an attribute of many references", ManyReferencesInvoice(100000),
       ManyReferencesInvoice(400000)},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const testsupport::Costs costs = TimesToLocate(shape.single, shape.larger);
    EXPECT_LE(costs.larger, testsupport::kLinearBound * costs.single)
        << "single " << costs.single << " s, larger " << costs.larger << " s";
  }
}

}  // namespace

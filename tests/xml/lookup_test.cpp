#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "invoice_fixture.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

using xml::XmlDocument;
using xml::XmlElement;

struct LookupCase {
  const char* name;
  std::string document;
  std::string lookedUp;
  std::optional<std::string> foundText;  // nullopt: no child matches
};

TEST(XmlLookup, MatchesDirectElementChildrenByNameAndParentNamespace) {
  const std::vector<LookupCase> cases = {
      {"default namespace", "<r xmlns=\"urn:a\"><x/><c>1</c></r>", "c", "1"},
      {"no namespace", "<r><c>1</c></r>", "c", "1"},
      {"same prefix, by local name", "<p:r xmlns:p=\"urn:a\"><p:c>1</p:c></p:r>", "c", "1"},
      {"same prefix, by qualified name", "<p:r xmlns:p=\"urn:a\"><p:c>1</p:c></p:r>", "p:c", "1"},
      {"prefix bound to the parent's default URI",
       "<r xmlns=\"urn:a\" xmlns:p=\"urn:a\"><p:c>1</p:c></r>", "c", "1"},
      {"URI differing only in ASCII case",
       "<r xmlns=\"urn:nfe\"><p:c xmlns:p=\"URN:NFE\">1</p:c></r>", "c", "1"},
      {"default redeclared to the same URI", "<r xmlns=\"urn:a\"><c xmlns=\"urn:a\">1</c></r>", "c",
       "1"},
      {"child in another namespace is passed over",
       "<r xmlns=\"urn:a\"><c xmlns=\"urn:b\">1</c><c>2</c></r>", "c", "2"},
      {"prefix bound to another URI", "<r xmlns=\"urn:a\" xmlns:x=\"urn:b\"><x:c>1</x:c></r>", "c",
       std::nullopt},
      {"child leaving the namespace with xmlns=\"\"", "<r xmlns=\"urn:a\"><c xmlns=\"\">1</c></r>",
       "c", std::nullopt},
      {"parent in no namespace ignores the child's", "<r><c xmlns=\"urn:b\">1</c></r>", "c", "1"},
      {"declaration on an ancestor counts",
       "<a xmlns:p=\"urn:a\"><p:r><q:c xmlns:q=\"urn:b\">1</q:c><p:c>2</p:c></p:r></a>", "c", "2"},
      {"letter case differs", "<r><C>1</C><Ide>2</Ide></r>", "ide", std::nullopt},
      {"letter case picks the exact one", "<r><C>1</C><c>2</c></r>", "c", "2"},
      {"first match in document order", "<r><c>1</c><c>2</c></r>", "c", "1"},
      {"only direct children", "<r><g><c>1</c></g></r>", "c", std::nullopt},
      {"only elements", "<r><?c x?><!--c--><c>1</c></r>", "c", "1"},
      {"processing instruction of that name", "<r><?c x?></r>", "c", std::nullopt},
  };
  invoice_test::TempDocuments files;
  XmlDocument document;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    document.Load(files.Write(c.document));
    XmlElement parent = document.DocumentElement();
    if (parent.QualifiedName() == "a") {
      parent = parent.FindChildByName("r");
    }
    const XmlElement found = parent.FindChildByName(c.lookedUp);
    ASSERT_EQ(found.Empty(), !c.foundText.has_value());
    const XmlElement taken = parent.ChildByName(c.lookedUp);
    if (c.foundText) {
      EXPECT_EQ(found.Text(), *c.foundText);
      EXPECT_EQ(taken, found);
    } else {
      // Nothing matched: child-by-name made an empty element that later lookups find.
      EXPECT_EQ(taken.Text(), "");
      EXPECT_EQ(parent.FindChildByName(c.lookedUp), taken);
      EXPECT_EQ(parent.ChildByName(c.lookedUp), taken);
    }
  }
}

TEST(XmlLookup, CreatedElementTakesTheParentsPrefixAndNamespace) {
  invoice_test::TempDocuments files;
  XmlDocument document;
  document.Load(files.Write("<nfe:r xmlns:nfe=\"urn:nfe\"><nfe:c>1</nfe:c></nfe:r>"));
  XmlElement created = document.DocumentElement().ChildByName("novo");
  EXPECT_EQ(created.QualifiedName(), "nfe:novo");
  EXPECT_EQ(document.DocumentElement().FindChildByName("novo"), created);

  document.Load(files.Write("<r xmlns=\"urn:nfe\"><c>1</c></r>"));
  created = document.DocumentElement().ChildByName("novo");
  EXPECT_EQ(created.QualifiedName(), "novo");
  EXPECT_EQ(document.DocumentElement().FindChildByName("novo"), created);
  // Lookups below a created element create further elements, all reading as empty.
  EXPECT_EQ(created.ChildByName("a").ChildByName("b").Text(), "");
  EXPECT_EQ(document.DocumentElement().ChildByName("c").Text(), "1");
}

TEST(XmlLookup, CreatingElementsNeverChangesTheFile) {
  invoice_test::TempDocuments files;
  const std::string bytes = "<r xmlns=\"urn:nfe\">\n  <v/>\n</r>\n";
  const std::string path = files.Write(bytes);
  {
    XmlDocument document;
    document.Load(path);
    XmlElement root = document.DocumentElement();
    EXPECT_EQ(root.ChildByName("novo").ChildByName("mais").Text(), "");
    EXPECT_EQ(root.ChildByName("v").Text(), "");
    document.Load(files.Write("<outro/>"));
  }
  EXPECT_EQ(testsupport::ReadFile(path), bytes);
}

}  // namespace

namespace {

// The one-pass lookup must find exactly what one ChildByName per name finds, and create the
// missing elements in the same order.
TEST(XmlLookup, ChildrenByNamesAgreesWithOneLookupPerName) {
  const std::vector<std::string> documents = {
      "<t xmlns=\"urn:a\"><vB>1</vB><vA>2</vA><vA>3</vA><vC xmlns=\"urn:b\">4</vC><vC>5</vC></t>",
      "<p:t xmlns:p=\"urn:a\"><p:vC>1</p:vC><!--vA--><p:vA>2</p:vA></p:t>",
      "<t><x/><vD>1</vD></t>",
      "<t/>",
  };
  const std::vector<std::string_view> names = {"vA", "vB", "vC", "vD"};
  invoice_test::TempDocuments files;
  for (const std::string& text : documents) {
    SCOPED_TRACE(text);
    XmlDocument one;
    XmlDocument each;
    one.Load(files.Write(text));
    each.Load(files.Write(text));
    std::vector<XmlElement> found(names.size());
    one.DocumentElement().ChildrenByNames(names, found);
    XmlElement parent = each.DocumentElement();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const XmlElement expected = parent.ChildByName(names[i]);
      EXPECT_EQ(found[i].QualifiedName(), expected.QualifiedName()) << names[i];
      EXPECT_EQ(found[i].Text(), expected.Text()) << names[i];
    }
    std::vector<std::string_view> orderOne, orderEach;
    for (XmlElement e = one.DocumentElement(); const auto& name : names) {
      orderOne.push_back(e.FindChildByName(name).QualifiedName());
    }
    for (const auto& name : names) {
      orderEach.push_back(parent.FindChildByName(name).QualifiedName());
    }
    EXPECT_EQ(orderOne, orderEach);
  }
  std::vector<XmlElement> none(2);
  XmlElement().ChildrenByNames(std::vector<std::string_view>{"a", "b"}, none);
  EXPECT_TRUE(none[0].Empty() && none[1].Empty());
}

}  // namespace

namespace {

// Every match, in document order, by the same rule as the first-match lookup.
TEST(XmlLookup, FindChildrenByNameListsEveryMatchInOrder) {
  struct Case {
    const char* document;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"<r xmlns=\"urn:a\"><c>1</c><x/><c>2</c><c xmlns=\"urn:b\">3</c><p:c "
       "xmlns:p=\"urn:a\">4</p:c></r>",
       {"1", "2", "4"}},
      {"<r><c>1</c><c xmlns=\"urn:b\">2</c><g><c>3</c></g><?c x?><!--c--></r>", {"1", "2"}},
      {"<r><C>1</C></r>", {}},
      {"<r/>", {}},
  };
  invoice_test::TempDocuments files;
  XmlDocument document;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    document.Load(files.Write(c.document));
    const XmlElement root = document.DocumentElement();
    std::vector<std::string> texts;
    for (const XmlElement& child : root.FindChildrenByName("c")) {
      texts.emplace_back(child.Text());
    }
    EXPECT_EQ(texts, c.texts);
    const XmlElement first = root.FindChildByName("c");
    EXPECT_EQ(first.Empty(), c.texts.empty());
    // Nothing was created: a second look finds the same.
    EXPECT_EQ(root.FindChildrenByName("c").size(), c.texts.size());
  }
  EXPECT_TRUE(XmlElement().FindChildrenByName("c").empty());
}

}  // namespace

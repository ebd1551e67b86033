#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

using xml::XmlDocument;
using xml::XmlElement;

struct TextCase {
  std::string valueElement;
  std::optional<std::string> text;  // nullopt: reading fails
};

std::string TextOrError(const XmlElement& element) {
  try {
    return std::string(element.Text());
  } catch (const base::Error& error) {
    return std::string("error: ") + error.what();
  }
}

TEST(XmlElementText, SingleTextOrCdataChildOrNothingReadsAndAnythingElseFails) {
  const std::string notSingle = "error: Element \"v\" does not contain a single text node";
  const std::vector<TextCase> cases = {
      {"<v>abc</v>", "abc"},
      {"<v/>", ""},
      {"<v></v>", ""},
      {"<v x=\"atributo\">abc</v>", "abc"},
      {"<v x=\"atributo\"/>", ""},
      {"<v>  a  b  </v>", "  a  b  "},
      {"<v><![CDATA[a<b & c]]></v>", "a<b & c"},
      {"<v><![CDATA[]]></v>", ""},
      {"<v>a&amp;b</v>", "a&b"},
      {"<v><!-- nada --></v>", std::nullopt},
      {"<v>12.50<!-- comentario --></v>", std::nullopt},
      {"<v><w>1</w></v>", std::nullopt},
      {"<v><w/></v>", std::nullopt},
      {"<v>1<w/></v>", std::nullopt},
      {"<v><?pi x?></v>", std::nullopt},
      {"<v>a<![CDATA[b]]></v>", std::nullopt},
  };
  invoice_test::TempDocuments files;
  XmlDocument document;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.valueElement);
    document.Load(files.Write("<r>" + c.valueElement + "</r>"));
    const XmlElement value = document.DocumentElement().FindChildByName("v");
    ASSERT_FALSE(value.Empty());
    EXPECT_EQ(TextOrError(value), c.text.value_or(notSingle));
  }
}

TEST(XmlElementText, ErrorNamesTheElementWithItsPrefix) {
  invoice_test::TempDocuments files;
  XmlDocument document;
  document.Load(files.Write("<p:r xmlns:p=\"urn:x\"><p:vNF>1<!-- c --></p:vNF></p:r>"));
  EXPECT_EQ(TextOrError(document.DocumentElement().FindChildByName("vNF")),
            "error: Element \"p:vNF\" does not contain a single text node");
}

TEST(XmlElementText, EmptyHandleReadsAsEmptyAndYieldsOnlyEmptyHandles) {
  XmlElement empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.Text(), "");
  EXPECT_EQ(empty.QualifiedName(), "");
  EXPECT_TRUE(empty.ChildByName("x").Empty());
  EXPECT_TRUE(empty.FindChildByName("x").Empty());
}

}  // namespace

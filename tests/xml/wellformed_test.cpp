#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

using xml::XmlDocument;

struct RefusedCase {
  const char* name;
  std::string document;
  // The start of the reason, and the line that holds the offending byte.
  std::string reason;
  int line;
};

std::string LoadFailure(XmlDocument& document, const std::string& path) {
  try {
    document.Load(path);
  } catch (const base::Error& error) {
    return error.what();
  }
  return "(no error)";
}

// The text of line (1-based) of document, as the message quotes it (at most 40 characters).
std::string LineText(const std::string& document, int line) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) {
    start = document.find('\n', start) + 1;
  }
  const std::string text = document.substr(start, document.find_first_of("\r\n", start) - start);
  return text.substr(0, 40);
}

TEST(XmlWellFormedness, RefusesWhatIsNotWellFormedAtTheLineOfTheOffendingByte) {
  const std::string reference = "Referência malformada";
  const std::string undeclared = "Referência a uma entidade não declarada";
  const std::string unbound = "Prefixo de namespace não declarado";
  const std::string duplicate = "Atributo repetido";
  const std::string elementName = "Nome de elemento inválido";
  const std::string declaration = "Declaração XML mal formada";
  const std::vector<RefusedCase> cases = {
      // Text and references.
      {"bare ampersand", "<a>\n<b>Arroz & Feijão</b>\n</a>", reference, 2},
      {"ampersand without semicolon", "<a>\n<b>&amp</b></a>", reference, 2},
      {"undefined entity", "<a>\n<xNome>&nbsp;Alimentos Ltda.</xNome>\n</a>", undeclared, 2},
      {"empty character reference", "<a>\n\n<b>&#;</b></a>", reference, 3},
      {"reference to a surrogate", "<a>\n<b>&#xD800;</b></a>", "O arquivo contém uma referência",
       2},
      {"reference beyond Unicode", "<a>\n<b x=\"&#1114112;\"/></a>",
       "O arquivo contém uma referência", 2},
      {"]]> in text", "<a>\n<b>x ]]> y</b></a>", "O texto contém \"]]>\"", 2},
      {"line of a fault after CR LF line ends", "<a>\r\n<b>\r\nx & y</b></a>", reference, 3},
      // Attributes.
      {"< in an attribute value", "<a>\n<b x=\"1 < 2\"/></a>", "Valor de atributo com \"<\"", 2},
      {"undefined entity in an attribute", "<a>\n<b x=\"&eacute;\"/></a>", undeclared, 2},
      {"duplicated attribute", "<a>\n<b x=\"1\"\n x=\"2\"/></a>", duplicate, 3},
      {"duplicated among many attributes",
       "<a a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\"\n a3=\"\"/>",
       duplicate, 2},
      {"same expanded name through two prefixes",
       "<a xmlns:p=\"urn:x\" xmlns:q=\"urn:x\">\n<b p:x=\"1\" q:x=\"2\"/></a>", duplicate, 2},
      {"attribute without value", "<a>\n<b x/></a>", "Atributo mal formado", 2},
      {"attribute without quotes", "<a>\n<b x=1/></a>", "Atributo mal formado", 2},
      {"attributes without space between", "<a>\n<b x=\"1\"y=\"2\"/></a>", "Atributo mal formado",
       2},
      // Names.
      {"element name starting with a digit", "<a>\n<1a/></a>", "Marcação não reconhecida", 2},
      {"character that no name holds", "<a>\n<b×/></a>", elementName, 2},
      {"two colons in a name", "<a xmlns:a=\"urn:a\">\n<a:b:c/></a>", elementName, 2},
      {"empty local name", "<a xmlns:a=\"urn:a\">\n<a:/></a>", elementName, 2},
      {"attribute name ending in a colon", "<a>\n<b x:=\"1\"/></a>", "Nome de atributo inválido",
       2},
      {"mismatched end tag", "<a>\n<b></c></a>", "A marca de fim não corresponde", 2},
      // Outside the root element.
      {"text before the root", "Nota\n<a/>", "Há texto fora do elemento raiz", 1},
      {"text after the root", "<a/>\n\n fim", "Há texto fora do elemento raiz", 3},
      {"CDATA after the root", "<a/>\n<![CDATA[x]]>", "Há texto fora do elemento raiz", 2},
      {"second root", "<a/>\n<b/>", "O documento tem mais de um elemento raiz", 2},
      {"DOCTYPE after the root", "<a/>\n<!DOCTYPE a>", "A declaração de tipo de documento", 2},
      // Declarations and processing instructions.
      {"declaration after a blank line", "\n<?xml version=\"1.0\"?><a/>", "A declaração XML", 2},
      {"declaration after the root", "<a/>\n<?xml version=\"1.0\"?>", "A declaração XML", 2},
      {"declaration inside an element", "<a>\n<?xml version=\"1.0\"?></a>",
       "Declaração XML ou instrução", 2},
      {"declaration without version", "<?xml encoding=\"UTF-8\"?>\n<a/>", declaration, 1},
      {"encoding before version", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>", declaration, 1},
      {"version 2.0", "<?xml version=\"2.0\"?>\n<a/>", "Versão de XML inválida", 1},
      {"standalone maybe", "<?xml version=\"1.0\" standalone=\"maybe\"?><a/>",
       "Valor de standalone inválido", 1},
      {"encoding name with a blank", "<?xml version=\"1.0\" encoding=\"UTF 8\"?><a/>", declaration,
       1},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"latin9\"?><a/>",
       "Codificação de caracteres não suportada", 1},
      // Its bytes are read as UTF-8 for want of support, where accented ones are invalid.
      {"unknown encoding with accented bytes",
       "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<a>Jos\xE9</a>",
       "Codificação de caracteres não suportada", 1},
      {"UTF-16 declared in an 8-bit file", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
       "A codificação declarada não é a do arquivo", 1},
      {"non-ASCII byte under US-ASCII",
       "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<a>\nJosé</a>", "O arquivo declara US-ASCII",
       3},
      {"processing instruction named XML", "<a>\n<?XML x?></a>", "Declaração XML ou instrução", 2},
      {"processing instruction target with a colon", "<a>\n<?p:i x?></a>",
       "Nome inválido de instrução", 2},
      // Comments.
      {"two dashes in a comment", "<a>\n<!-- a -- b --></a>", "Comentário mal formado", 2},
      {"dash before the comment's end", "<a>\n<!-- a ---></a>", "Comentário mal formado", 2},
      // Namespaces.
      {"undeclared element prefix", "<a>\n<p:b/></a>", unbound, 2},
      {"undeclared attribute prefix", "<a>\n<b p:x=\"1\"/></a>", unbound, 2},
      {"prefix out of scope after its element", "<a>\n<b xmlns:p=\"urn:p\"/>\n<p:c/></a>", unbound,
       3},
      {"element prefix xmlns", "<a>\n<xmlns:b/></a>", unbound, 2},
      {"prefix undeclared with an empty URI", "<a xmlns:p=\"urn:p\">\n<p:b xmlns:p=\"\"/></a>",
       "Um prefixo de namespace não pode ser desassociado", 2},
      {"prefix xmlns declared", "<a>\n<b xmlns:xmlns=\"urn:x\"/></a>",
       "O prefixo \"xmlns\" é reservado", 2},
      {"prefix xml bound elsewhere", "<a>\n<b xmlns:xml=\"urn:x\"/></a>",
       "O prefixo \"xml\" é reservado", 2},
      {"XML namespace bound to another prefix",
       "<a>\n<b xmlns:x=\"http://www.w3.org/XML/1998/namespace\"/></a>", "Um namespace reservado",
       2},
      {"xmlns namespace as the default", "<a>\n<b xmlns=\"http://www.w3.org/2000/xmlns/\"/></a>",
       "Um namespace reservado", 2},
  };
  invoice_test::TempDocuments files;
  XmlDocument document;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = LoadFailure(document, files.Write(c.document));
    EXPECT_EQ(message.rfind(c.reason, 0), 0u) << message;
    const std::string location =
        "\r\nLine: " + std::to_string(c.line) + "\r\n" + LineText(c.document, c.line);
    EXPECT_TRUE(message.ends_with(location)) << message;
    EXPECT_TRUE(document.DocumentElement().Empty());
  }
}

TEST(XmlWellFormedness, RefusesADeclaredEncodingThatIsNotTheFiles) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>";
  std::string utf16;  // little endian, no byte order mark: told by the first '<'
  for (char c : declaration) {
    utf16 += std::string{c, '\0'};
  }
  invoice_test::TempDocuments files;
  XmlDocument document;
  EXPECT_EQ(
      LoadFailure(document, files.Write(utf16)),
      "A codificação declarada não é a do arquivo.\r\nLine: 1\r\n" + declaration.substr(0, 40));
}

struct AcceptedCase {
  const char* name;
  std::string document;
  // The text of the root's child "b"; "" when only the load is checked.
  std::string text;
};

TEST(XmlWellFormedness, AcceptsWellFormedEdgesAndDecodesValues) {
  const std::vector<AcceptedCase> cases = {
      {"predefined and numeric references",
       "<a><b>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;</b></a>", "<>&\"'ABé"},
      {"]] without > and ]]&gt;", "<a><b>]] ]]&gt;</b></a>", "]] ]]>"},
      {"]]> inside CDATA is its end", "<a><b><![CDATA[x < & ]]]]><![CDATA[>]]></b></a>", ""},
      {"CR LF in CDATA normalised", "<a><b><![CDATA[1\r\n2\r3]]></b></a>", "1\n2\n3"},
      {"> and quotes in text", "<a><b>a > b \"c\" 'd'</b></a>", "a > b \"c\" 'd'"},
      {"declaration with every part",
       "\xEF\xBB\xBF<?xml version = '1.1' encoding='utf-8' standalone=\"no\" ?>\n<a><b>1</b></a>",
       "1"},
      {"comments and processing instructions around the root",
       "<!-- x - y --><?pi?><a><b>1</b></a><?xml-stylesheet href=\"x\"?><!---->", "1"},
      {"the default namespace undeclared", "<a xmlns=\"urn:a\"><b xmlns=\"\">1</b></a>", ""},
      {"xml prefix without declaration", "<a><b xml:lang=\"pt\">1</b></a>", "1"},
      {"xml prefix declared as it is",
       "<a xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"><b>1</b></a>", "1"},
      {"same local name in two namespaces",
       "<a xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><b p:x=\"1\" q:x=\"2\" x=\"3\">1</b></a>", "1"},
      {"prefix redeclared on a child",
       "<p:a xmlns:p=\"urn:a\"><p:b xmlns:p=\"urn:a\">1</p:b></p:a>", "1"},
      {"an entity named in a DOCTYPE stays as written",
       "<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>&e;</b></a>", "&e;"},
  };
  invoice_test::TempDocuments files;
  XmlDocument document;
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_THROW(document.Load(files.Write(c.document)));
    const xml::XmlElement b = document.DocumentElement().FindChildByName("b");
    if (!c.text.empty()) {
      EXPECT_EQ(b.Text(), c.text);
    }
  }
}

TEST(XmlWellFormedness, AttributeValuesAreNormalisedAsXmlSays) {
  invoice_test::TempDocuments files;
  XmlDocument document;
  // A tab, a line feed and a CR LF each become one blank; referenced ones stay as they are. Only
  // the child whose namespace URI reads "urn:& x y z\n\t" too is in the root's namespace.
  document.Load(
      files.Write("<a xmlns=\"urn:&amp;\tx\r\ny\nz&#10;&#9;\">"
                  "<q:b xmlns:q=\"urn:&amp;&#9;x&#13;&#10;y&#10;z&#10;&#9;\">as written</q:b>"
                  "<p:b xmlns:p=\"urn:&amp; x y z&#10;&#9;\">normalised</p:b></a>"));
  EXPECT_EQ(document.DocumentElement().FindChildByName("b").Text(), "normalised");
}

}  // namespace

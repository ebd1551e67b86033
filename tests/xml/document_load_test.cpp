#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "invoice_fixture.h"
#include "load_checks.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

using invoice_test::TempDocuments;
using xml::XmlDocument;
using xml_test::Case;
using xml_test::ExpectEmptyThenReloads;
using xml_test::kGoodDocument;
using xml_test::LoadFailure;

const std::string kReplacement = "\xEF\xBF\xBD";

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

std::string Utf16(std::u16string_view text, bool bigEndian, bool byteOrderMark) {
  std::u16string units = byteOrderMark ? u"\uFEFF" : u"";
  units += text;
  std::string bytes;
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(XmlDocumentLoad, MalformedFileFailsWithReasonLineAndSourceTextThenNextLoadWorks) {
  const std::string mismatch =
      "A marca de fim não corresponde à marca de início, ou um elemento não foi fechado.";
  const std::string invalidCharacter =
      "O arquivo contém um caractere inválido para XML ou para a sua codificação.";
  const std::vector<Case> cases = {
      {"wrong end tag", "<?xml version=\"1.0\"?>\n<a>\n  <b>x</c>\n</a>\n",
       mismatch + "\r\nLine: 3\r\n  <b>x</c>"},
      {"file cut short", "<a>\n  <b>1</b>\n", mismatch + "\r\nLine: 2\r\n  <b>1</b>"},
      {"CR LF is one line end", "<a>\r\n<b>\r\n</a>\r\n", mismatch + "\r\nLine: 3\r\n</a>"},
      {"CR alone ends a line", "<a>\r<b>\r</a>", mismatch + "\r\nLine: 3\r\n</a>"},
      {"quoted as on disk, not as rewritten by parsing", "<a>x &amp; y\r\n z &lt; w</b>",
       mismatch + "\r\nLine: 2\r\n z &lt; w</b>"},
      {"attribute without quotes", "<a>\n<b x=1/>\n</a>",
       "Atributo mal formado.\r\nLine: 2\r\n<b x=1/>"},
      {"unterminated comment", "<a>\n<!-- sem fim\n</a>",
       "Comentário mal formado.\r\nLine: 2\r\n<!-- sem fim"},
      {"first 40 characters, not bytes", "<a>\n<b>" + Repeat("ç", 45) + "</c></a>",
       mismatch + "\r\nLine: 2\r\n<b>" + Repeat("ç", 37)},
      {"byte order mark is not quoted", "\xEF\xBB\xBF<a><</a>",
       "Marcação não reconhecida.\r\nLine: 1\r\n<a><</a>"},
      {"Latin-1 byte in a UTF-8 file", "<a>\n<b>JOS\xC9</b>\n</a>",
       invalidCharacter + "\r\nLine: 2\r\n<b>JOS" + kReplacement + "</b>"},
      {"control character", "<a>\x01</a>",
       invalidCharacter + "\r\nLine: 1\r\n<a>" + kReplacement + "</a>"},
      {"lone UTF-16 surrogate",
       Utf16(u"<a>", false, true) + std::string("\x00\xD8", 2) + Utf16(u"</a>", false, false),
       invalidCharacter + "\r\nLine: 1\r\n<a>" + kReplacement + "</a>"},
      {"second root element", "<a/>\n<b/>",
       "O documento tem mais de um elemento raiz.\r\nLine: 2\r\n<b/>"},
      {"empty file", "", "O documento não tem elemento raiz.\r\nLine: 1\r\n"},
      {"declaration only", "<?xml version=\"1.0\"?>",
       "O documento não tem elemento raiz.\r\nLine: 1\r\n<?xml version=\"1.0\"?>"},
  };
  TempDocuments files;
  XmlDocument document;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document.Load(files.Write(kGoodDocument));
    EXPECT_EQ(LoadFailure(document, files.Write(c.input)), c.expected);
    ExpectEmptyThenReloads(document, files);
  }
}

TEST(XmlDocumentLoad, EncodingComesFromByteOrderMarkOrDeclaration) {
  const std::string expected = "JOSÉ DA CONCEIÇÃO";
  const std::u16string document16 =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r><n>JOSÉ DA CONCEIÇÃO</n></r>";
  const std::vector<Case> cases = {
      {"UTF-8 without declaration", "<r><n>JOSÉ DA CONCEIÇÃO</n></r>", expected},
      {"UTF-8 with byte order mark",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?><r><n>JOSÉ DA CONCEIÇÃO</n></r>", expected},
      {"ISO-8859-1 declared",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r><n>JOS\xC9 DA CONCEI\xC7\xC3O</n></r>",
       expected},
      {"latin1 declared in single quotes",
       "<?xml version='1.0' encoding = 'latin1' ?><r><n>JOS\xC9 DA CONCEI\xC7\xC3O</n></r>",
       expected},
      {"windows-1252 declared",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><n>\x80 10 \x96 \x93OK\x94</n></r>",
       "€ 10 – “OK”"},
      {"UTF-16 little endian with mark", Utf16(document16, false, true), expected},
      {"UTF-16 big endian with mark", Utf16(document16, true, true), expected},
      {"UTF-16 little endian without mark", Utf16(document16, false, false), expected},
      {"UTF-16 surrogate pair", Utf16(u"<r><n>nota \U0001F600</n></r>", true, true),
       "nota \U0001F600"},
  };
  TempDocuments files;
  XmlDocument document;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document.Load(files.Write(c.input));
    EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), c.expected);
  }
}

TEST(XmlDocumentLoad, NoDoctypeProcessingAndOnlyPredefinedAndNumericReferences) {
  TempDocuments files;
  XmlDocument document;
  document.Load(files.Write(
      "<!DOCTYPE r [<!ENTITY e \"interno\"><!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n"
      "<r><n>&e;&x;&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;</n></r>"));
  EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), "&e;&x;&<>\"'éé");
}

TEST(XmlDocumentLoad, WhitespaceOnlyTextIsDroppedAndLineEndsNormalised) {
  TempDocuments files;
  XmlDocument document;
  document.Load(files.Write("<r>\r\n  <a> \t\r\n </a>\r\n  <b> x\r\ny </b>\r\n</r>\r\n"));
  EXPECT_EQ(document.DocumentElement().FindChildByName("a").Text(), "");
  EXPECT_EQ(document.DocumentElement().FindChildByName("b").Text(), " x\ny ");
}

TEST(XmlDocumentLoad, DocumentElementIsFirstElementChildAndEachLoadReplacesTheLast) {
  TempDocuments files;
  XmlDocument document;
  EXPECT_TRUE(document.DocumentElement().Empty());
  document.Load(
      files.Write("<?xml version=\"1.0\"?>\n<!-- c -->\n<?pi x?>\n<raiz/>\n<!-- fim -->"));
  EXPECT_EQ(document.DocumentElement().QualifiedName(), "raiz");

  // A long file then a short one, then long again: the reused buffer must not leak old bytes.
  const std::string longText = Repeat("0123456789", 10000);
  document.Load(files.Write("<r><n>" + longText + "</n></r>"));
  EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), longText);
  document.Load(files.Write("<s><n>curto</n></s>"));
  EXPECT_EQ(document.DocumentElement().QualifiedName(), "s");
  EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), "curto");
  document.Load(files.Write("<r><n>" + longText + "</n></r>"));
  EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), longText);
}

}  // namespace

namespace {

// A stray file far larger than any invoice is refused before it is read into memory.
TEST(XmlDocumentLoad, RefusesAFileLargerThanAnyInvoice) {
  TempDocuments files;
  const std::string path = files.PathOf("enorme.xml");
  testsupport::WriteFile(path, "<a>");
  std::filesystem::resize_file(path, std::uintmax_t{65} * 1024 * 1024);
  XmlDocument document;
  try {
    document.Load(path);
    FAIL() << "loaded";
  } catch (const base::Error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("O arquivo é grande demais", 0), 0u) << error.what();
  }
  document.Load(files.Write("<ok/>"));
  EXPECT_EQ(document.DocumentElement().QualifiedName(), "ok");
}

}  // namespace

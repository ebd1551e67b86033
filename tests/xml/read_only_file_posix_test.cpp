// What a POSIX system may put at an invoice's path that is no readable file: the load says why
// at once, a named pipe without a writer and a device included (tests/windows_system has the
// Windows paths).
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "load_checks.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

TEST(XmlDocumentLoad, PathThatIsNoReadableFileFailsWithoutBlocking) {
  invoice_test::TempDocuments files;
  const std::string regular = files.Write(xml_test::kGoodDocument);
  const std::string pipe = files.PathOf("pipe.xml");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const std::string missing = "O arquivo não existe.\r\nLine: 0\r\n";
  const std::string notRegular = "O caminho indicado não é um arquivo comum.\r\nLine: 0\r\n";
  const std::vector<xml_test::Case> cases = {
      {"missing file", files.PathOf("nao-existe.xml"), missing},
      {"below a regular file", regular + "/nota.xml", missing},
      {"folder", files.PathOf(""),
       "O caminho indicado é uma pasta, não um arquivo.\r\nLine: 0\r\n"},
      {"named pipe without writer", pipe, notRegular},
      {"device", "/dev/zero", notRegular},
  };
  xml::XmlDocument document;
  for (const xml_test::Case& c : cases) {
    SCOPED_TRACE(c.name);
    document.Load(regular);
    EXPECT_EQ(xml_test::LoadFailure(document, c.input), c.expected);
    xml_test::ExpectEmptyThenReloads(document, files);
  }
}

}  // namespace

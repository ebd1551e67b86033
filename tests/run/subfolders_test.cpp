#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"
#include "zip_fixture.h"

namespace {

using testsupport::TempFolder;
using testsupport::ZipBytes;
using testsupport::ZipFixtureMember;

constexpr int kNameColumn = 1;
constexpr int kSituationColumn = 2;

std::string Invoice(const std::string& vNF = "100.00", const std::string& key = "") {
  testsupport::InvoiceFixture invoice;
  invoice.totals["vNF"] = vNF;
  if (!key.empty()) {
    invoice.chNFe = key;
  }
  return testsupport::AuthorisedInvoiceXml(invoice);
}

struct SubfoldersFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  // Writes each file under folder ("/" between folders), its folders made as needed.
  void Write(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, content] : files) {
      const std::filesystem::path path =
          std::filesystem::path(std::u8string(folder.Path().begin(), folder.Path().end())) /
          std::u8string(name.begin(), name.end());
      std::filesystem::create_directories(path.parent_path());
      const std::u8string text = path.u8string();
      testsupport::WriteFile(std::string(text.begin(), text.end()), content);
    }
  }

  app::RunOutcome Run(bool subfolders, const std::string& report = "") {
    view.folder = folder.Path();
    view.report = report.empty() ? out / "r.xlsx" : report;
    view.subfolders = subfolders;
    return run.btnExtrairClick();
  }

  // The files sheet's names, in its order.
  std::vector<std::string> ListedNames() const {
    const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
    std::vector<std::string> names;
    for (int row = 2; sheets.at(1).Has(row, kNameColumn); ++row) {
      names.push_back(sheets[1].Text(row, kNameColumn));
    }
    return names;
  }
};

// The tester's folder: a month's subfolder and a month's archive, with an archive inside it and
// names in either encoding. Off, only the folder's own files count, as they always did.
TEST_F(SubfoldersFixture, ReadsSubfoldersAndArchivesInPathOrderOnlyWhenAsked) {
  const std::string inner =
      ZipBytes({{.name = "três.xml", .content = Invoice(), .utf8Name = true}});
  Write({{"b.xml", Invoice()},
         {"2026-11/nota.xml", Invoice()},
         {"A/c.XML", Invoice()},
         {"notas-novembro.zip",
          ZipBytes({{.name = "nov/2.xml", .content = Invoice()},
                    {.name = "nov/1.xml", .content = Invoice(), .deflate = false},
                    {.name = "leia.txt", .content = "x"},
                    // CP437 "é" (0x82) in a name the archive does not flag as UTF-8.
                    {.name = "nov/caf\x82.xml", .content = Invoice()},
                    {.name = "interno.zip", .content = inner}})}});

  app::RunOutcome outcome = Run(false);
  EXPECT_EQ(outcome.filesListed, 1);
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"b.xml"});

  view.log.clear();
  outcome = Run(true);
  const std::vector<std::string> expected = {"2026-11/nota.xml",
                                             "A/c.XML",
                                             "b.xml",
                                             "notas-novembro.zip/interno.zip/três.xml",
                                             "notas-novembro.zip/nov/1.xml",
                                             "notas-novembro.zip/nov/2.xml",
                                             "notas-novembro.zip/nov/café.xml"};
  EXPECT_EQ(outcome.filesListed, 7);
  EXPECT_EQ(outcome.rowsWritten, 7);
  EXPECT_TRUE(outcome.refused.empty());
  EXPECT_EQ(ListedNames(), expected);
  // The count is known before the first invoice is read.
  const auto maximum = std::find(view.log.begin(), view.log.end(), "maximum 7");
  const auto firstRow = std::find(view.log.begin(), view.log.end(), "position 1");
  EXPECT_LT(maximum, firstRow);
}

// Every archive or member that cannot be read is refused with a reason that names it, and the
// run goes on with the rest.
TEST_F(SubfoldersFixture, RefusesWhatCannotBeReadAndGoesOn) {
  const std::string whole = ZipBytes({{.name = "a.xml", .content = Invoice()}});
  std::string deep = ZipBytes({{.name = "x.xml", .content = Invoice()}});
  for (const char* name : {"d.zip", "c.zip", "b.zip"}) {
    deep = ZipBytes({{.name = name, .content = deep}});
  }
  Write({{"ok.xml", Invoice()},
         {"cripto.zip", ZipBytes({{.name = "e.xml", .content = Invoice(), .encrypted = true},
                                  {.name = "bom.xml", .content = Invoice()}})},
         {"cortado.zip", whole.substr(0, whole.size() - 10)},
         {"bomba.zip", ZipBytes({{.name = "b.xml", .content = std::string(3'000'000, ' ')}})},
         {"fundo.zip", deep}});
  const app::RunOutcome outcome = Run(true);
  EXPECT_EQ(outcome.rowsWritten, 2);
  ASSERT_EQ(outcome.refused.size(), 4u);
  struct Expected {
    std::string name;
    std::string reasonStart;
    std::string cause;
  };
  const std::vector<Expected> expected = {
      {"bomba.zip/b.xml",
       "O arquivo b.xml dentro de bomba.zip não pôde ser lido: ", "taxa de compactação"},
      {"cortado.zip", "O arquivo compactado cortado.zip não pôde ser lido: ", "truncado"},
      {"cripto.zip/e.xml", "O arquivo e.xml dentro de cripto.zip não pôde ser lido: ", "senha"},
      {"fundo.zip/b.zip/c.zip/d.zip",
       "O arquivo d.zip dentro de fundo.zip/b.zip/c.zip não pôde ser lido: ", "3 arquivos"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(outcome.refused[i].name, expected[i].name);
    EXPECT_EQ(outcome.refused[i].reason.rfind(expected[i].reasonStart, 0), 0u)
        << outcome.refused[i].reason;
    EXPECT_NE(outcome.refused[i].reason.find(expected[i].cause), std::string::npos);
  }
  EXPECT_EQ(view.fileErrorPaths.front(), (folder / "bomba.zip") + "/b.xml");
  const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
  EXPECT_EQ(sheets[1].Text(2, kNameColumn), "bomba.zip/b.xml");
  EXPECT_EQ(sheets[1].Text(2, kSituationColumn), "recusado");
}

// A copy is told by its path below the folder, wherever it stands.
TEST_F(SubfoldersFixture, ACopyNamesBothFilesByTheirPaths) {
  const std::string key = testsupport::NextAccessKey();
  Write({{"a/n.xml", Invoice("10.00", key)},
         {"b.zip", ZipBytes({{.name = "n.xml", .content = Invoice("11.00", key)}})}});
  const app::RunOutcome outcome = Run(true);
  ASSERT_EQ(outcome.refused.size(), 1u);
  EXPECT_EQ(outcome.refused[0].reason,
            "A nota " + key + " aparece com valores diferentes em a/n.xml e b.zip/n.xml.");
}

// A link back up the tree is followed once, and the report path is never read as an invoice.
TEST_F(SubfoldersFixture, ReadsAFolderOnceAndNeverTheReport) {
  Write({{"sub/n.xml", Invoice()}, {"relatorio.xml", Invoice()}});
  std::error_code error;
  std::filesystem::create_directory_symlink(folder.Path(), folder / "sub" + "/volta", error);
  const std::string report = folder / "relatorio.xml";
  const app::RunOutcome outcome = Run(true, report);
  EXPECT_EQ(outcome.filesListed, 1);
  EXPECT_EQ(outcome.rowsWritten, 1);
  EXPECT_TRUE(outcome.saved);
}

}  // namespace

// Where the report goes: a window's report path must name its folder, a command's relative path
// is the working folder's, a name without an extension gets ".xlsx", and the end says where the
// report was saved.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "app/core/report_target.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::TempFolder;

const std::string kRelativeRefusal =
    "\": falta a pasta. Informe o caminho completo do relatório ou escolha onde salvá-lo.";

// The process works in folder while it lives, as a command started there does.
class WorkingIn {
 public:
  explicit WorkingIn(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingIn() { std::filesystem::current_path(before_); }
  WorkingIn(const WorkingIn&) = delete;
  WorkingIn& operator=(const WorkingIn&) = delete;

 private:
  std::filesystem::path before_;
};

struct ReportPathFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;

  void SetUp() override {
    testsupport::InvoiceFixture invoice;
    invoice.nNF = "7";
    testsupport::WriteFile(folder / "1.xml", testsupport::AuthorisedInvoiceXml(invoice));
  }
  // A run from a window (windowed) or from the batch command, into report.
  app::RunOutcome Run(const std::string& report, bool windowed = true) {
    view.folder = folder.Path();
    view.report = report;
    if (windowed) {
      return app::ExtractionRun(view, sheet::MemoryServerFactory({','})).btnExtrairClick();
    }
    return app::ExtractionRun(static_cast<app::RunView&>(view), sheet::MemoryServerFactory({','}))
        .btnExtrairClick();
  }
};

TEST(ReportExtension, ANameWithoutOneGetsXlsx) {
  const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sintetico", "sintetico.xlsx"},
      {"pasta" + sep + "relatório março", "pasta" + sep + "relatório março.xlsx"},
      {"pasta.v2" + sep + "r", "pasta.v2" + sep + "r.xlsx"},
      {"r.", "r.xlsx"},
      {".oculto", ".oculto.xlsx"},
      {"r.xlsx", "r.xlsx"},
      {"r.XLSX", "r.XLSX"},
      {"r.ods", "r.ods"},
      {"pasta" + sep, "pasta" + sep},
      {"", ""},
  };
  for (const auto& [typed, saved] : cases) {
    EXPECT_EQ(app::WithReportExtension(typed), saved) << typed;
  }
}

// Typed into a window, a path that names no folder is refused before any file is read, and the
// save dialog offers to choose where the report goes; cancelled, nothing is saved anywhere.
TEST_F(ReportPathFixture, AWindowRefusesARelativePathThenOffersTheSaveDialog) {
  WorkingIn working(out.Path());
  for (const std::string& typed : {std::string("relatorio.xlsx"), std::string("   ")}) {
    view.messages.clear();
    view.saveOptions.clear();
    const app::RunOutcome cancelled = Run(typed);
    EXPECT_EQ(view.messages, std::vector<std::string>{"Alerta|64|O relatório não pode ser gravado "
                                                      "em \"" +
                                                      typed + kRelativeRefusal});
    ASSERT_EQ(view.saveOptions.size(), 1u) << typed;
    EXPECT_EQ(view.saveOptions[0].defaultExtension, "xlsx");
    EXPECT_FALSE(cancelled.saved);
    EXPECT_EQ(cancelled.filesListed, 0) << "refused before the folder is read";
    EXPECT_TRUE(view.fieldsEnabled && view.report.empty()) << "the window is reset";
  }
  EXPECT_TRUE(std::filesystem::is_empty(out.Path())) << "nothing lands in the working folder";

  view.messages.clear();
  view.saveFiles.push_back(out / "escolhido");
  const app::RunOutcome chosen = Run("relatorio.xlsx");
  EXPECT_TRUE(chosen.saved);
  EXPECT_EQ(chosen.reportPath, out / "escolhido.xlsx");
  EXPECT_EQ(testsupport::ReadXlsx(out / "escolhido.xlsx").Text(2, 1), "7");
  EXPECT_FALSE(std::filesystem::exists(out / "relatorio.xlsx"));
}

// In both kinds of run a name without an extension gets ".xlsx"; the end names the saved path,
// absolute, after the usual text.
TEST_F(ReportPathFixture, ANameWithoutExtensionIsSavedAsXlsxAndTheEndNamesIt) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "window" : "command");
    view.messages.clear();
    const app::RunOutcome outcome = Run(out / "sintetico", windowed);
    EXPECT_EQ(outcome.reportPath, out / "sintetico.xlsx");
    EXPECT_FALSE(std::filesystem::exists(out / "sintetico"));
    EXPECT_EQ(testsupport::ReadXlsx(out / "sintetico.xlsx").Text(2, 1), "7");
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages[0],
              "Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha "
              "salva em " +
                  out / "sintetico.xlsx");
    std::filesystem::remove(out / "sintetico.xlsx");
  }
}

// A command's relative path is the working folder's, and the end names it from the root.
TEST_F(ReportPathFixture, ACommandSavesARelativePathInTheWorkingFolder) {
  WorkingIn working(out.Path());
  const app::RunOutcome outcome = Run("relatório", false);
  const std::u8string u8saved =
      (std::filesystem::current_path() / std::u8string(u8"relatório.xlsx")).u8string();
  const std::string saved(u8saved.begin(), u8saved.end());
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.reportPath, saved);
  EXPECT_EQ(testsupport::ReadXlsx(out / "relatório.xlsx").Text(2, 1), "7");
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages[0],
            "Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha salva em " + saved);
}

// What stands at the path as typed is refused as before: an extension does not send the report
// beside a folder of that name.
TEST_F(ReportPathFixture, AFolderAtThePathAsTypedIsRefusedNotSavedBeside) {
  std::filesystem::create_directory(out / "pasta");
  const app::RunOutcome outcome = Run(out / "pasta");
  EXPECT_FALSE(outcome.saved);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind(
                "error|O relatório não pode ser gravado em \"" + out / "pasta" + "\"", 0),
            0u)
      << view.messages[0];
  EXPECT_FALSE(std::filesystem::exists(out / "pasta.xlsx"));
}

}  // namespace

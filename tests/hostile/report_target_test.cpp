// The report is never written over an invoice of the run, whatever spelling or link names it:
// the save step refuses, the run ends as a failed save does, and the invoice keeps its bytes.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"

namespace {

using testsupport::TempFolder;

TEST(ReportTarget, AnyNameOfAnInvoiceOfTheRunIsRefused) {
  TempFolder folder;
  TempFolder out;
  testsupport::WriteFile(folder / "1.xml",
                         testsupport::AuthorisedInvoiceXml(testsupport::InvoiceFixture{}));
  std::filesystem::create_directory(folder / "sub");
  std::filesystem::create_hard_link(folder / "1.xml", out / "ligacao.xlsx");
  std::filesystem::create_symlink(folder.Path(), out / "pasta-atalho");
  const std::string bytes = testsupport::ReadFile(folder / "1.xml");
  const std::string relative = std::filesystem::relative(folder / "1.xml").string();

  for (const std::string& report :
       {out / "ligacao.xlsx", folder / "sub/../1.xml", folder.Path() + "//1.xml",
        out / "pasta-atalho/1.xml", relative}) {
    // A window refuses a relative path before the run; a command's is the working folder's.
    const bool windowed = report != relative;
    ScriptedView view;
    std::optional<app::ExtractionRun> run;
    if (windowed) {
      run.emplace(view, sheet::MemoryServerFactory({','}));
    } else {
      run.emplace(static_cast<app::RunView&>(view), sheet::MemoryServerFactory({','}));
    }
    view.folder = folder.Path();
    view.report = report;
    const app::RunOutcome outcome = run->btnExtrairClick();
    ASSERT_EQ(view.messages.size(), 1u) << report;
    EXPECT_EQ(view.messages[0], "error|O relatório não pode ser gravado em \"" + report +
                                    "\": esse caminho é um dos arquivos XML lidos.");
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(run->Report().Attached()) << "no workbook outlives the run";
    EXPECT_EQ(testsupport::ReadFile(folder / "1.xml"), bytes) << report;
    EXPECT_TRUE((view.fieldsEnabled || !windowed) && !view.progressVisible)
        << "the closing steps ran";
  }
}

}  // namespace

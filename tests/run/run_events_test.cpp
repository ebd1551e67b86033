// The run lets its view answer the events waiting for it between files, and a close requested
// meanwhile is put to the user: Yes stops the run with nothing saved, No lets it go on.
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

namespace {

using testsupport::TempFolder;

// Kept whole because both tests of a close compare it exactly, buttons and icon code included.
const std::string kStopQuestion =
    "Confirme|36|A extração ainda está em andamento. Deseja interrompê-la e fechar a janela? "
    "Nenhum relatório será gravado.";

struct RunEventsFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  void SetUp() override {
    // The number names both the file and the invoice, so the listing order puts invoices 1, 2 and
    // 3 in rows 2, 3 and 4.
    for (const char* number : {"1", "2", "3"}) {
      testsupport::InvoiceFixture invoice;
      invoice.nNF = number;
      testsupport::WriteFile(folder / (std::string(number) + ".xml"),
                             testsupport::AuthorisedInvoiceXml(invoice));
    }
    view.folder = folder.Path();
    view.report = out / "r.xlsx";
  }
};

// Events are answered while the controls are locked, after the first file and after the last.
TEST_F(RunEventsFixture, TheViewAnswersItsEventsDuringTheRun) {
  std::vector<int> positions;
  view.onEvents = [&] {
    EXPECT_FALSE(view.fieldsEnabled);
    EXPECT_TRUE(view.progressVisible);
    positions.push_back(view.position);
  };
  EXPECT_TRUE(run.btnExtrairClick().saved);
  ASSERT_GE(positions.size(), 2u);
  EXPECT_EQ(positions.front(), 2) << "after the first file's row";
  EXPECT_EQ(positions.back(), 3) << "after the last file, before the save";
}

TEST_F(RunEventsFixture, ACloseAnsweredYesStopsTheRunAndSavesNothing) {
  // The request is made from inside the run, as a window would make it while answering its events,
  // and it is the run that then asks the user.
  view.onEvents = [this] { run.DeferClose(); };
  view.answers.push_back(app::NoticeButton::Yes);
  const app::RunOutcome outcome = run.btnExtrairClick();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.rowsWritten, 1) << "stopped after the first file";
  // The question is the only message: a stopped run announces no result and does not offer to open
  // a report.
  EXPECT_EQ(view.messages, std::vector<std::string>{kStopQuestion});
  EXPECT_FALSE(std::filesystem::exists(out / "r.xlsx"));
  // The unsaved workbook is let go, so it cannot reach a later run.
  EXPECT_FALSE(run.Report().Attached());
  EXPECT_TRUE(view.fieldsEnabled && !view.progressVisible) << "the closing steps ran";
}

TEST_F(RunEventsFixture, ACloseAnsweredNoLetsTheRunGoOn) {
  bool asked = false;
  view.onEvents = [&] {
    // Only the first round asks to close. Without the flag the question would return at later
    // rounds and find no scripted answer.
    if (!std::exchange(asked, true)) {
      run.DeferClose();
    }
  };
  view.answers.push_back(app::NoticeButton::No);
  const app::RunOutcome outcome = run.btnExtrairClick();
  EXPECT_FALSE(outcome.stopped);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.rowsWritten, 3);
  // The stop question, the success and the question about opening the report.
  ASSERT_EQ(view.messages.size(), 3u);
  EXPECT_EQ(view.messages[0], kStopQuestion);
  EXPECT_EQ(view.messages[1].rfind("Alerta|64|Dados exportados para Excel com sucesso!", 0), 0u);
  EXPECT_EQ(testsupport::ReadXlsx(out / "r.xlsx").Text(4, 1), "3");
}

}  // namespace

// A run only ever reads the invoice folder: with every file made immutable (so that any attempt
// to open one for writing fails and shows), both layouts leave every byte and time as it was.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "hostile_support.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"

#ifndef EXTRAIR_SAMPLES_DIR
#error "EXTRAIR_SAMPLES_DIR must name the sample invoices"
#endif

namespace {

using testsupport::TempFolder;

// Sets or clears the immutable attribute of every file in a folder; false when unsupported.
bool SetImmutable(const std::string& folder, bool immutable) {
  const std::string command =
      std::string("chattr ") + (immutable ? "+i" : "-i") + " '" + folder + "'/* 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(InvoicesUnchanged, BothLayoutsLeaveEveryFileAsItWas) {
  if (!std::filesystem::is_directory(EXTRAIR_SAMPLES_DIR)) {
    GTEST_SKIP() << "sample invoices not found at " << EXTRAIR_SAMPLES_DIR
                 << " (set EXTRAIR_SAMPLES_DIR)";
  }
  TempFolder folder;
  TempFolder out;
  for (const auto& sample : std::filesystem::directory_iterator(EXTRAIR_SAMPLES_DIR)) {
    std::filesystem::copy_file(sample.path(), folder / sample.path().filename().string());
  }
  testsupport::WriteFile(folder / "cortada.xml", "<nfeProc><NFe><infNFe>");
  const bool immutable = SetImmutable(folder.Path(), true);
  const auto before = hostile::Snapshot(folder.Path());

  for (const int layout : {0, 1}) {
    ScriptedView view;
    app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
    view.folder = folder.Path();
    view.report = out / ("r" + std::to_string(layout) + ".xlsx");
    view.layout = layout;
    const app::RunOutcome outcome = run.btnExtrairClick();
    EXPECT_TRUE(outcome.saved);
    EXPECT_GT(outcome.rowsWritten, 0);
    for (const std::string& message : view.messages) {
      EXPECT_EQ(message.find("permissão"), std::string::npos) << message;
    }
    EXPECT_EQ(hostile::Snapshot(folder.Path()), before) << "layout " << layout;
  }
  if (immutable) {
    SetImmutable(folder.Path(), false);
  } else {
    std::cout << "chattr +i is not available: the files were compared, not guarded\n";
  }
}

}  // namespace

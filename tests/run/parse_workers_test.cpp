#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "document_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"
#include "zip_fixture.h"

namespace {

using testsupport::NfeDocument;
using testsupport::TempFolder;

std::string Invoice(const std::string& key, const std::string& vNF, const std::string& tpAmb = "1",
                    const std::string& appended = "") {
  testsupport::InvoiceFixture invoice;
  invoice.chNFe = key;
  invoice.totals["vNF"] = vNF;
  invoice.nNF = vNF.substr(0, vNF.find('.'));
  testsupport::ProtocolFixture protocol;
  protocol.chNFe = key;
  protocol.tpAmb = tpAmb;
  invoice.protocol = testsupport::ProtocolXml(protocol) + appended;
  return testsupport::AuthorisedInvoiceXml(invoice);
}

std::string Cancellation(const std::string& key) {
  testsupport::EventFixture event;
  event.chNFe = key;
  return testsupport::ProcessedEventXml(event);
}

// A folder of every kind of file a real one holds, spread over more files than the workers keep
// parsed ahead, with archives whose members the run's thread reads between the workers' files.
std::vector<std::pair<std::string, std::string>> MixedFolder() {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> keys;
  for (int i = 0; i < 170; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d", i);
    const std::string key = testsupport::NextAccessKey();
    const std::string value = std::to_string(100 + i) + "." + std::to_string(10 + i % 90);
    keys.push_back(key);
    switch (i % 17) {
      case 3:  // cancelled by the file of a later invoice
        files.emplace_back(name + std::string("-nota.xml"), Invoice(key, value));
        break;
      case 4:
        files.emplace_back(name + std::string("-nota.xml"),
                           Invoice(key, value, "1", Cancellation(keys[keys.size() - 2])));
        break;
      case 5:  // a copy, and a copy whose row differs
        files.emplace_back(name + std::string("-copia.xml"), Invoice(keys[0], "100.10"));
        files.emplace_back(name + std::string("-diferente.xml"), Invoice(keys[1], "9.99"));
        break;
      case 6:
        files.emplace_back(name + std::string("-truncado.xml"), Invoice(key, value).substr(0, 300));
        break;
      case 7:
        files.emplace_back(name + std::string("-sem-protocolo.xml"),
                           NfeDocument("<NFe><infNFe Id=\"NFe" + key + "\"/></NFe>"));
        break;
      case 8:
        files.emplace_back(
            name + std::string("-resumo.xml"),
            NfeDocument(testsupport::SummaryXml(key, "2024-03-05T09:07:00-03:00", value)));
        break;
      case 9:  // a cancellation before its invoice
        files.emplace_back(name + std::string("-a-evento.xml"), NfeDocument(Cancellation(key)));
        files.emplace_back(name + std::string("-b-nota.xml"), Invoice(key, value));
        break;
      case 10:
        files.emplace_back(name + std::string("-homologacao.xml"), Invoice(key, value, "2"));
        break;
      case 11: {
        testsupport::StatusAnswerFixture answer;
        answer.chNFe = keys[2];
        files.emplace_back(name + std::string("-sit.xml"),
                           NfeDocument(testsupport::StatusAnswerXml(answer)));
        break;
      }
      case 12:
        files.emplace_back(name + std::string("-cte.xml"), "<cteProc><CTe/></cteProc>");
        break;
      case 13: {
        const std::vector<testsupport::ZipFixtureMember> members = {
            {"dentro.xml", Invoice(key, value)},
            {"quebrado.xml", "<nfeProc><NFe>"},
            {"copia.xml", Invoice(keys[0], "100.10")},
        };
        files.emplace_back(name + std::string("-lote.zip"), testsupport::ZipBytes(members));
        break;
      }
      case 14:
        files.emplace_back("sub/" + std::string(name) + "-nota.xml", Invoice(key, value));
        break;
      case 15:
        files.emplace_back(name + std::string("-vazio.xml"), "");
        break;
      default:
        files.emplace_back(name + std::string("-nota.xml"), Invoice(key, value));
    }
  }
  return files;
}

// What one run showed and saved.
struct RunRecord {
  app::RunOutcome outcome;
  std::vector<std::string> log;
  std::vector<testsupport::ReadSheet> sheets;
};

struct ParseWorkersFixture : ::testing::Test {
  TempFolder folder;
  TempFolder out;

  void Write(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, content] : files) {
      const std::filesystem::path path = std::filesystem::path(folder.Path()) / name;
      std::filesystem::create_directories(path.parent_path());
      testsupport::WriteFile(path.string(), content);
    }
  }

  // A run over the folder with workers, in a fresh view; hiddenAfter ticks "show no more" at that
  // many file errors, and stopAt asks to close at that progress position, answered with answers.
  RunRecord Run(int workers, const std::string& reportName, int layout, bool subfolders,
                std::optional<std::size_t> hiddenAfter = std::nullopt, int stopAt = 0,
                std::deque<app::NoticeButton> answers = {}) {
    ScriptedView view;
    app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
    run.SetParseWorkers(workers);
    view.folder = folder.Path();
    view.report = out / reportName;
    view.layout = layout;
    view.subfolders = subfolders;
    view.hideFileErrorsAfter = hiddenAfter;
    view.answers = std::move(answers);
    view.onProgress = [&] {
      if (stopAt != 0 && view.position == stopAt) {
        run.DeferClose();
      }
    };
    RunRecord record;
    record.outcome = run.btnExtrairClick();
    // The report's name differs between the two runs; the rest of every line must not.
    for (std::string line : view.log) {
      if (const std::size_t at = line.find(reportName); at != std::string::npos) {
        line.replace(at, reportName.size(), "r.xlsx");
      }
      record.log.push_back(line);
    }
    if (std::filesystem::exists(out / reportName)) {
      record.sheets = testsupport::ReadXlsxSheets(out / reportName);
    }
    return record;
  }
};

void ExpectSameRecords(const RunRecord& alone, const RunRecord& workers) {
  EXPECT_EQ(alone.outcome.rowsWritten, workers.outcome.rowsWritten);
  EXPECT_EQ(alone.outcome.saved, workers.outcome.saved);
  EXPECT_EQ(alone.outcome.stopped, workers.outcome.stopped);
  EXPECT_EQ(alone.log, workers.log);
  ASSERT_EQ(alone.sheets.size(), workers.sheets.size());
  for (std::size_t s = 0; s < alone.sheets.size(); ++s) {
    const testsupport::ReadSheet& a = alone.sheets[s];
    const testsupport::ReadSheet& b = workers.sheets[s];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.dimension, b.dimension);
    ASSERT_EQ(a.cells.size(), b.cells.size()) << a.name;
    for (const auto& [at, cell] : a.cells) {
      const auto other = b.cells.find(at);
      ASSERT_NE(other, b.cells.end()) << a.name << " " << at.first << "," << at.second;
      EXPECT_EQ(a.Text(at.first, at.second), b.Text(at.first, at.second))
          << a.name << " " << at.first << "," << at.second;
      EXPECT_EQ(cell.format, other->second.format) << a.name << " " << at.first;
    }
  }
}

// The files parsed by workers give the report, the files sheet, the notices and the progress of
// the run that parses every file itself, in the same order, in every layout and listing.
TEST_F(ParseWorkersFixture, GiveTheSameReportAndNoticesAsOneThread) {
  Write(MixedFolder());
  struct Case {
    const char* what;
    int layout;
    bool subfolders;
    std::optional<std::size_t> hiddenAfter;
  };
  for (const Case& c : std::vector<Case>{{"analytic, folder only", 0, false, std::nullopt},
                                         {"synthetic, archives and subfolders", 1, true, 5},
                                         {"complete, archives and subfolders", 2, true, 0}}) {
    SCOPED_TRACE(c.what);
    const RunRecord alone = Run(0, "um.xlsx", c.layout, c.subfolders, c.hiddenAfter);
    const RunRecord workers = Run(2, "dois.xlsx", c.layout, c.subfolders, c.hiddenAfter);
    ASSERT_TRUE(alone.outcome.saved);
    EXPECT_GT(alone.outcome.rowsWritten, 50);
    ExpectSameRecords(alone, workers);
  }
}

// A close request answered No goes on as if none was made; answered Yes, the run stops at the
// same file with nothing saved, the workers parsing ahead left behind.
TEST_F(ParseWorkersFixture, StopAtTheSameFileAsOneThread) {
  Write(MixedFolder());
  for (const app::NoticeButton answer : {app::NoticeButton::No, app::NoticeButton::Yes}) {
    SCOPED_TRACE(answer == app::NoticeButton::Yes ? "stopped" : "went on");
    const RunRecord alone = Run(0, "um.xlsx", 0, true, 0, 40, {answer});
    const RunRecord workers = Run(2, "dois.xlsx", 0, true, 0, 40, {answer});
    EXPECT_EQ(alone.outcome.stopped, answer == app::NoticeButton::Yes);
    ExpectSameRecords(alone, workers);
  }
}

}  // namespace

// A save that fails loses nothing: the report already at the target keeps every byte, no scratch
// file is left behind, nothing but the message reaches the user, and the workbook stays attached
// so that the next run saves all of it.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "hostile_support.h"
#include "immutable_entry.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::TempFolder;

const std::string kEarlierReport = "relatório anterior, que não pode se perder";

// A small file system of its own, filled up to the last byte, unmounted when the test ends.
class FullDisk {
 public:
  explicit FullDisk(const std::string& mountPoint) : mountPoint_(mountPoint) {
    std::filesystem::create_directory(mountPoint_);
    if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
      failure_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
    testsupport::WriteFile(mountPoint_ + "/relatorio.xlsx", kEarlierReport);
    const int filler = ::open((mountPoint_ + "/enchimento").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    // The last partial page, byte by byte, until not one more fits.
    while (::write(filler, block.data(), 1) > 0) {
    }
    ::close(filler);
  }
  ~FullDisk() {
    if (mounted_) {
      ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Failure() const { return failure_; }
  // Makes room again.
  void Free() { std::filesystem::remove(mountPoint_ + "/enchimento"); }

 private:
  std::string mountPoint_;
  bool mounted_ = false;
  std::string failure_;
};

// Collects what is written to standard error's descriptor while it lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() { Stop(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives standard error back and returns what was written meanwhile.
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
      std::rewind(file_);
      char buffer[4096];
      while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) {
        text_.append(buffer, n);
      }
      std::fclose(file_);
    }
    return text_;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
  std::string text_;
};

struct SaveFixture : testing::Test {
  TempFolder folder;
  TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};

  void SetUp() override {
    testsupport::InvoiceFixture invoice;
    invoice.nNF = "41";
    testsupport::WriteFile(folder / "1.xml", testsupport::AuthorisedInvoiceXml(invoice));
  }

  // Runs into report and expects the save to fail with reason, leaving the folder of the
  // report as it was.
  void ExpectFailedSave(const std::string& report, const std::string& reason) {
    const std::string reportFolder = std::filesystem::path(report).parent_path().string();
    const auto before = hostile::Snapshot(reportFolder);
    view.folder = folder.Path();
    view.report = report;
    StderrCapture stderrText;
    const app::RunOutcome outcome = run.btnExtrairClick();
    EXPECT_EQ(stderrText.Stop(), "") << "only the message reaches the user";
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].rfind("error|" + hostile::SaveFailurePrefix(report), 0), 0u)
        << view.messages[0];
    EXPECT_NE(view.messages[0].find(reason), std::string::npos) << view.messages[0];
    EXPECT_EQ(hostile::Snapshot(reportFolder), before);
    EXPECT_FALSE(run.Report().Attached());
    view.messages.clear();
  }

  // A second run into report saves its own rows, and nothing of the failed run.
  void ExpectNextRunSavesEverything(const std::string& report) {
    view.folder = folder.Path();
    view.report = report;
    EXPECT_TRUE(run.btnExtrairClick().saved) << (view.messages.empty() ? "" : view.messages[0]);
    const auto sheet = testsupport::ReadXlsx(report);
    EXPECT_EQ(sheet.Text(2, 1), "41");
    EXPECT_FALSE(sheet.Has(3, 1));
  }
};

TEST_F(SaveFixture, FullDiskKeepsTheEarlierReport) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting a small file system to fill needs root";
  }
  FullDisk disk(out / "disco");
  if (!disk.Mounted()) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Failure();
  }
  ExpectFailedSave(out / "disco/relatorio.xlsx", "não há espaço livre no disco");
  disk.Free();
  ExpectNextRunSavesEverything(out / "disco/relatorio.xlsx");
}

TEST_F(SaveFixture, ReadOnlyFolderKeepsTheEarlierReport) {
  std::filesystem::create_directory(out / "somente-leitura");
  testsupport::WriteFile(out / "somente-leitura/relatorio.xlsx", kEarlierReport);
  if (!hostile::ImmutableEntry(out / "somente-leitura").Active()) {
    GTEST_SKIP() << "chattr +i is not available here, so no folder refuses root's writes";
  }
  // Made read-only once the run has checked the path, so that the save itself meets it.
  std::optional<hostile::ImmutableEntry> readOnly;
  view.onProgress = [&] {
    if (!readOnly) {
      readOnly.emplace(out / "somente-leitura");
    }
  };
  ExpectFailedSave(out / "somente-leitura/relatorio.xlsx", "a pasta não permite gravação");
  view.onProgress = nullptr;
  readOnly.reset();
  ExpectNextRunSavesEverything(out / "somente-leitura/relatorio.xlsx");
}

// The path is checked before the run too; here it becomes a folder while the invoices are read,
// so that the save itself has to refuse it.
TEST_F(SaveFixture, TargetThatBecomesAFolderDuringTheRunKeepsItsContent) {
  testsupport::WriteFile(folder / "0.xml", "não é uma nota");
  const std::string report = out / "relatorio.xlsx";
  view.onMessage = [&] {
    if (!std::filesystem::exists(report)) {
      std::filesystem::create_directory(report);
      testsupport::WriteFile(report + "/dentro.txt", kEarlierReport);
    }
  };
  view.folder = folder.Path();
  view.report = report;
  EXPECT_FALSE(run.btnExtrairClick().saved);
  ASSERT_EQ(view.messages.size(), 2u);
  EXPECT_EQ(view.messages[1], "error|" + hostile::SaveFailureMessage(
                                             report, "o caminho indica uma pasta, não um arquivo"));
  EXPECT_EQ(testsupport::ReadFile(report + "/dentro.txt"), kEarlierReport);
  EXPECT_EQ(hostile::Snapshot(out.Path()).size(), 2u) << "the folder and its file, nothing else";
  EXPECT_FALSE(run.Report().Attached());
  view.messages.clear();
  std::filesystem::remove(folder / "0.xml");
  ExpectNextRunSavesEverything(out / "outro.xlsx");
}

}  // namespace

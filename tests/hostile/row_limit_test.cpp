// A folder with more entries than a report has rows is refused before any file is read, instead
// of failing at the totals after all the work.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"

namespace {

// A folder of count empty *.xml files, in memory where the system offers it, removed afterwards.
class ManyEntries {
 public:
  explicit ManyEntries(int count) {
    const std::filesystem::path shm = "/dev/shm";
    root_ = std::filesystem::is_directory(shm)
                ? shm / ("extrair-linhas-" + std::to_string(::getpid()))
                : std::filesystem::path(temp_.Path()) / "muitos";
    std::filesystem::create_directories(root_);
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/%07d.xml", i);
      const int fd = ::open((root_.string() + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) {
        throw std::runtime_error("cannot create the test's entries");
      }
      ::close(fd);
    }
  }
  ~ManyEntries() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Path() const { return root_.string(); }

 private:
  testsupport::TempFolder temp_;
  std::filesystem::path root_;
};

TEST(RowLimit, MoreEntriesThanRowsAreRefusedBeforeAnyIsRead) {
  ASSERT_EQ(app::kMaxInvoiceFiles, 1048571);
  ManyEntries folder(app::kMaxInvoiceFiles + 1);
  testsupport::TempFolder out;
  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
  view.folder = folder.Path();
  view.report = out / "r.xlsx";
  const app::RunOutcome outcome = run.btnExtrairClick();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"Alerta|64|A pasta tem 1048572 arquivos XML, mais do que um "
                                     "relatório comporta (no máximo 1048571)."});
  EXPECT_TRUE(view.fileErrorPaths.empty()) << "no file was read";
  EXPECT_FALSE(outcome.saved);
  EXPECT_FALSE(std::filesystem::exists(out / "r.xlsx"));
  EXPECT_TRUE(view.fieldsEnabled && !view.progressVisible);
}

}  // namespace

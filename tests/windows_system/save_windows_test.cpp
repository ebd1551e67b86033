// Saving a report on Windows: through a UTF-8 path with accents, over an earlier report, and the
// refusals that leave a file unchanged: a read-only report and one that another program holds
// open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/report_target.h"
#include "base/error.h"
#include "base/wide_path_windows.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "windows_files.h"
#include "xlsx_cells.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::Wide;
using testsupport::WriteFile;

const std::string kEarlier = "relatório anterior";

void SaveOneCell(const std::string& path, const std::string& text) {
  auto app = sheet::MemoryServerFactory({','})();
  auto workbook = app->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, text);
  workbook->SaveAs(path);
}

// The names in folder, the hidden and the temporary ones included.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Wide(folder))) {
    names.push_back(base::Utf8FromWide(entry.path().filename().wstring()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Makes folder the current one for the object's lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(Wide(folder));
  }
  ~CurrentFolder() { std::filesystem::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(WindowsSave, ReportUnderAccentedFolderAndNameIsWrittenThere) {
  TempFolder folder;
  const std::string reportFolder = folder / "Relatório João";
  ASSERT_TRUE(std::filesystem::create_directory(Wide(reportFolder)));
  const std::string report = reportFolder + "\\notas março.xlsx";
  SaveOneCell(report, "Conceição");
  EXPECT_EQ(Entries(reportFolder), std::vector<std::string>{"notas março.xlsx"});
  EXPECT_EQ(testsupport::ReadXlsx(report).Text(1, 1), "Conceição");

  // Over the earlier report, named in the other ways Windows takes: rooted on the current drive,
  // and with forward slashes.
  {
    const CurrentFolder onTheSameDrive(folder.Path());
    SaveOneCell(report.substr(2), "segunda");
  }
  EXPECT_EQ(Entries(reportFolder), std::vector<std::string>{"notas março.xlsx"});
  EXPECT_EQ(testsupport::ReadXlsx(report).Text(1, 1), "segunda");
  SaveOneCell(testsupport::ForwardSlashes(report), "terceira");
  EXPECT_EQ(Entries(reportFolder), std::vector<std::string>{"notas março.xlsx"});
  EXPECT_EQ(testsupport::ReadXlsx(report).Text(1, 1), "terceira");
}

struct Refusal {
  std::string name;
  bool readOnly;
  std::string reason;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class WindowsSaveRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(WindowsSaveRefusal, LeavesTheFileAsItWasAndNothingBeside) {
  const Refusal& c = GetParam();
  TempFolder folder;
  const std::string report = folder / "relatório.xlsx";
  WriteFile(report, kEarlier);
  std::optional<testsupport::LockedFile> lock;
  if (c.readOnly) {
    testsupport::SetReadOnly(report, true);
  } else {
    lock.emplace(report);
  }

  const std::optional<std::string> problem = app::ReportTargetProblem(report);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
  try {
    SaveOneCell(report, "novo");
    ADD_FAILURE() << "the save went through";
  } catch (const base::Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(report), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  lock.reset();
  EXPECT_EQ(ReadFile(report), kEarlier);
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"relatório.xlsx"});
  if (c.readOnly) {
    testsupport::SetReadOnly(report, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsSaveRefusal,
                         ::testing::Values(Refusal{"ReadOnly", true, "somente leitura"},
                                           Refusal{"HeldOpen", false, "em uso por outro programa"}),
                         [](const auto& param) { return param.param.name; });

}  // namespace

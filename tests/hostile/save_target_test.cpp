// What stands at the report path and may not be replaced by a report (a device, a FIFO, a socket,
// a link to one of them, a folder, a read-only or an immutable file, a link loop) is refused twice:
// before the run reads any invoice, and by the save itself, since the path may change meanwhile.
// Either way the entry keeps its kind and content and nothing is added beside it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/core/report_target.h"
#include "base/error.h"
#include "hostile_support.h"
#include "immutable_entry.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"

namespace {

using testsupport::TempFolder;

// Binds a listening-capable UNIX socket at path; false when the system refuses.
bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound =
      fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

struct RefusedTarget {
  std::string name;
  // Makes the entry "relatorio.xlsx" (and what it needs) in folder; false to skip the case.
  std::function<bool(const std::string& folder)> make;
  std::string reason;
};

void PrintTo(const RefusedTarget& c, std::ostream* out) {
  *out << c.name;
}

const std::string kContent = "relatório anterior";

// The message that refuses report before the run reads any invoice.
std::string RunRefusal(const std::string& report, const std::string& reason) {
  return "O relatório não pode ser gravado em \"" + report + "\": " + reason + ".";
}

// A copy of the system's null device, so that a save that went wrong would replace this one.
bool MakeNullDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

std::vector<RefusedTarget> RefusedTargets() {
  const std::string device = "o caminho indica um dispositivo, não um arquivo comum";
  const std::string fifo = "o caminho indica um pipe nomeado (FIFO), não um arquivo comum";
  return {
      {"Device", [](const std::string& f) { return MakeNullDevice(f + "/relatorio.xlsx"); },
       device},
      {"LinkToDevice",
       [](const std::string& f) {
         std::filesystem::create_symlink("nulo", f + "/relatorio.xlsx");
         return MakeNullDevice(f + "/nulo");
       },
       device},
      {"Fifo",
       [](const std::string& f) { return ::mkfifo((f + "/relatorio.xlsx").c_str(), 0644) == 0; },
       fifo},
      {"LinkToFifo",
       [](const std::string& f) {
         std::filesystem::create_symlink(f + "/fila", f + "/relatorio.xlsx");
         return ::mkfifo((f + "/fila").c_str(), 0644) == 0;
       },
       fifo},
      {"Socket", [](const std::string& f) { return MakeSocket(f + "/relatorio.xlsx"); },
       "o caminho indica um socket, não um arquivo comum"},
      {"Folder",
       [](const std::string& f) {
         std::filesystem::create_directory(f + "/relatorio.xlsx");
         testsupport::WriteFile(f + "/relatorio.xlsx/dentro.txt", kContent);
         return true;
       },
       "o caminho indica uma pasta, não um arquivo"},
      {"ReadOnlyFile",
       [](const std::string& f) {
         testsupport::WriteFile(f + "/relatorio.xlsx", kContent);
         return ::chmod((f + "/relatorio.xlsx").c_str(), 0444) == 0;
       },
       "o arquivo é somente leitura"},
      {"LinkToReadOnlyFile",
       [](const std::string& f) {
         testsupport::WriteFile(f + "/protegido.xlsx", kContent);
         std::filesystem::create_symlink("protegido.xlsx", f + "/relatorio.xlsx");
         return ::chmod((f + "/protegido.xlsx").c_str(), 0400) == 0;
       },
       "o arquivo é somente leitura"},
      {"LinkLoop",
       [](const std::string& f) {
         std::filesystem::create_symlink("outro.xlsx", f + "/relatorio.xlsx");
         std::filesystem::create_symlink("relatorio.xlsx", f + "/outro.xlsx");
         return true;
       },
       "o caminho tem ligações simbólicas em ciclo"},
  };
}

class RefusedReportTarget : public testing::TestWithParam<RefusedTarget> {};

TEST_P(RefusedReportTarget, IsRefusedBeforeTheRunAndByTheSaveAndStaysAsItWas) {
  const RefusedTarget& c = GetParam();
  TempFolder folder;
  if (!c.make(folder.Path())) {
    GTEST_SKIP() << "the system refuses to make this entry: " << std::strerror(errno);
  }
  const std::string report = folder / "relatorio.xlsx";
  const auto before = hostile::Snapshot(folder.Path());

  EXPECT_EQ(app::ReportTargetProblem(report), RunRefusal(report, c.reason));

  auto application = sheet::MemoryServerFactory({','})();
  auto workbook = application->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, "15");
  try {
    workbook->SaveAs(report);
    ADD_FAILURE() << "the save over " << c.name << " succeeded";
  } catch (const base::Error& error) {
    EXPECT_EQ(std::string(error.what()), hostile::SaveFailureMessage(report, c.reason));
  }
  EXPECT_EQ(hostile::Snapshot(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusedReportTarget, testing::ValuesIn(RefusedTargets()),
                         [](const testing::TestParamInfo<RefusedTarget>& param) {
                           return param.param.name;
                         });

// An immutable file gives the same error as a folder that may not be written; the message names
// the file's attribute, which is what the user has to change.
TEST(ImmutableReport, IsRefusedNamingTheAttributeNotTheFolder) {
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  testsupport::WriteFile(report, kContent);
  hostile::ImmutableEntry immutable(report);
  if (!immutable.Active()) {
    GTEST_SKIP() << "chattr +i is not available here";
  }
  const std::string reason = "o arquivo está protegido contra alterações (atributo imutável)";
  EXPECT_EQ(app::ReportTargetProblem(report), RunRefusal(report, reason));
  auto application = sheet::MemoryServerFactory({','})();
  auto workbook = application->WorkbooksAdd();
  const auto before = hostile::Snapshot(folder.Path());
  try {
    workbook->SaveAs(report);
    ADD_FAILURE() << "the save over an immutable file succeeded";
  } catch (const base::Error& error) {
    EXPECT_EQ(std::string(error.what()), hostile::SaveFailureMessage(report, reason));
  }
  EXPECT_EQ(hostile::Snapshot(folder.Path()), before);
}

TEST(ReportTargetProblem, AcceptsWhatAReportMayReplaceOrCreate) {
  TempFolder folder;
  testsupport::WriteFile(folder / "anterior.xlsx", kContent);
  std::filesystem::create_symlink("anterior.xlsx", folder / "atalho.xlsx");
  std::filesystem::create_directory(folder / "novo");
  std::filesystem::create_symlink("novo/ainda-nao.xlsx", folder / "pendente.xlsx");
  for (const std::string& report : {folder / "anterior.xlsx", folder / "atalho.xlsx",
                                    folder / "pendente.xlsx", folder / "novo.xlsx"}) {
    EXPECT_EQ(app::ReportTargetProblem(report), std::nullopt) << report;
  }
}

// What the folder that would take the report says of it is known before any invoice is read:
// nothing there, a file, a folder that refuses new files even to root, a name of spaces only.
TEST(ReportTargetProblem, RefusesAFolderThatCannotTakeTheReport) {
  TempFolder folder;
  testsupport::WriteFile(folder / "arquivo", kContent);
  std::filesystem::create_symlink("nao-existe/ainda-nao.xlsx", folder / "pendente.xlsx");
  std::filesystem::create_directory(folder / "imutavel");
  const struct {
    std::string report;
    std::string reason;
  } cases[] = {
      {folder / "nao-existe/relatorio.xlsx", "a pasta não existe"},
      {folder / "pendente.xlsx", "a pasta não existe"},
      {folder / "arquivo/relatorio.xlsx", "uma parte do caminho não é uma pasta"},
      {folder / " ", "o nome do arquivo está em branco"},
      {folder / "imutavel/relatorio.xlsx", "a pasta não permite gravação"},
  };
  hostile::ImmutableEntry immutable(folder / "imutavel");
  const auto before = hostile::Snapshot(folder.Path());
  for (const auto& c : cases) {
    if (c.report.find("imutavel") != std::string::npos && !immutable.Active()) {
      continue;
    }
    EXPECT_EQ(app::ReportTargetProblem(c.report), RunRefusal(c.report, c.reason)) << c.report;
  }
  EXPECT_EQ(hostile::Snapshot(folder.Path()), before);
}

}  // namespace

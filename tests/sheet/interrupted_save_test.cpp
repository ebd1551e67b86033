// A save ended by SIGINT, SIGTERM or SIGHUP leaves the earlier report and nothing else in its
// folder, whether the new file has no name until it is complete or a hidden temporary one; a
// signal the process ignores or handles itself keeps doing so, and the save's own clean-up runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "sheet/server/replacement_file.h"

namespace sheet {
namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

const std::string kEarlier = "relatório anterior";

// Every entry of folder with its content.
std::map<std::string, std::string> Entries(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    entries[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return entries;
}

enum class Disposition { Default, Ignored, Handled };

struct Interruption {
  std::string name;
  ScratchKind kind;
  int signal;
  Disposition disposition;
};

void PrintTo(const Interruption& c, std::ostream* out) {
  *out << c.name;
}

volatile sig_atomic_t handled = 0;
extern "C" void NoteSignal(int) {
  handled = 1;
}

// In a child: sets the disposition, starts a replacement, writes half a report, and raises the
// signal. Exits 0 when the process survives as it should, with the earlier actions back.
[[noreturn]] void InterruptedChild(const Interruption& c, const std::string& report) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = c.disposition == Disposition::Ignored   ? SIG_IGN
                      : c.disposition == Disposition::Handled ? NoteSignal
                                                              : SIG_DFL;
  if (::sigaction(c.signal, &action, nullptr) != 0) {
    ::_exit(20);
  }
  {
    ReplacementFile file(report, c.kind);
    WriteFile(file.WritePath(), "metade de um relatório");
    ::raise(c.signal);
  }
  struct sigaction after {};
  ::sigaction(c.signal, nullptr, &after);
  const bool kept = after.sa_handler == action.sa_handler;
  const bool noted = c.disposition != Disposition::Handled || handled == 1;
  ::_exit(kept && noted ? 0 : 21);
}

class InterruptedReplacement : public testing::TestWithParam<Interruption> {};

TEST_P(InterruptedReplacement, LeavesTheEarlierReportAndNothingElse) {
  const Interruption& c = GetParam();
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  WriteFile(report, kEarlier);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InterruptedChild(c, report);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.disposition == Disposition::Default) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << "the process must end by the signal, as it would without a save; status " << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the signal's own action must stay in force; status " << status;
  }
  EXPECT_EQ(Entries(folder.Path()),
            (std::map<std::string, std::string>{{"relatorio.xlsx", kEarlier}}));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedReplacement,
    testing::Values(
        Interruption{"UnnamedSigint", ScratchKind::UnnamedWherePossible, SIGINT,
                     Disposition::Default},
        Interruption{"UnnamedSigterm", ScratchKind::UnnamedWherePossible, SIGTERM,
                     Disposition::Default},
        Interruption{"UnnamedSighup", ScratchKind::UnnamedWherePossible, SIGHUP,
                     Disposition::Default},
        Interruption{"NamedSigint", ScratchKind::Named, SIGINT, Disposition::Default},
        Interruption{"NamedSigterm", ScratchKind::Named, SIGTERM, Disposition::Default},
        Interruption{"NamedSighup", ScratchKind::Named, SIGHUP, Disposition::Default},
        Interruption{"NamedIgnoredSighup", ScratchKind::Named, SIGHUP, Disposition::Ignored},
        Interruption{"NamedHandledSigterm", ScratchKind::Named, SIGTERM, Disposition::Handled}),
    [](const testing::TestParamInfo<Interruption>& param) { return param.param.name; });

// True once process pid holds a scratch file of the save that is already unlinked from folder,
// which shows the save to be past its start and writing cells.
bool SaveIsWriting(pid_t pid, const std::string& folder) {
  std::error_code error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.rfind(folder + "/tmp.", 0) == 0 && target.ends_with(" (deleted)")) {
      return true;
    }
  }
  return false;
}

class KilledSave : public testing::TestWithParam<int> {};

TEST_P(KilledSave, OfALargeWorkbookLeavesTheEarlierReportAndNothingElse) {
  const int signalNumber = GetParam();
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  WriteFile(report, kEarlier);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto app = MemoryServerFactory(NumberSettings{','})();
    auto workbook = app->WorkbooksAdd();
    auto sheet = workbook->Worksheets(1);
    for (int row = 1; row <= 40000; ++row) {
      for (int column = 1; column <= 10; ++column) {
        sheet->SetCell(row, column, column % 2 == 0 ? "1234,56" : "texto de uma célula");
      }
    }
    workbook->SaveAs(report);
    ::_exit(0);
  }
  bool signalled = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (SaveIsWriting(child, folder.Path())) {
      signalled = ::kill(child, signalNumber) == 0;
      break;
    }
    int ignored = 0;
    if (::waitpid(child, &ignored, WNOHANG) == child) {
      FAIL() << "the save ended before it could be interrupted";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!signalled) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(signalled) << "the save was never seen writing";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
  EXPECT_EQ(Entries(folder.Path()),
            (std::map<std::string, std::string>{{"relatorio.xlsx", kEarlier}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledSave, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

}  // namespace
}  // namespace sheet

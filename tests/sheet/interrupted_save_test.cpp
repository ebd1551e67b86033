// A save ended by SIGINT, SIGTERM or SIGHUP leaves the earlier report and nothing else in its
// folder (a hidden file left by any other signal is removed by the next save there), whether the
// new file has no name until it is complete or, on a file system without unnamed files, a hidden
// temporary one; a signal the process ignores or handles itself keeps doing so, and the save's own
// clean-up runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iterator>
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
  // Whether the file system refuses unnamed files, so that the new file takes a hidden name.
  bool unnamedRefused;
  int signal;
  Disposition disposition;
};

void PrintTo(const Interruption& c, std::ostream* out) {
  *out << c.name;
}

// From now on, opening an unnamed file (O_TMPFILE) fails for this process as it does on a file
// system that offers none. False when the system does not let the process restrict itself.
bool RefuseUnnamedFiles() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<__u32>(offsetof(seccomp_data, nr))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      // The flags' low half, where O_TMPFILE's own bit lies (O_TMPFILE includes O_DIRECTORY).
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<__u32>(offsetof(seccomp_data, args[2]))),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

volatile sig_atomic_t handled = 0;
extern "C" void NoteSignal(int) {
  handled = 1;
}

// In a child: sets the disposition, starts a replacement, writes half a report, and raises the
// signal. Exits 0 when the process survives as it should, with the earlier actions back.
[[noreturn]] void InterruptedChild(const Interruption& c, const std::string& folder,
                                   const std::string& report) {
  if (c.unnamedRefused && !RefuseUnnamedFiles()) {
    ::_exit(22);
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = c.disposition == Disposition::Ignored   ? SIG_IGN
                      : c.disposition == Disposition::Handled ? NoteSignal
                                                              : SIG_DFL;
  if (::sigaction(c.signal, &action, nullptr) != 0) {
    ::_exit(20);
  }
  {
    ReplacementFile file(report);
    WriteFile(file.WritePath(), "metade de um relatório");
    // Beside the earlier report, a hidden file exactly when unnamed ones are refused.
    if (Entries(folder).size() != (c.unnamedRefused ? 2u : 1u)) {
      ::_exit(23);
    }
    ::raise(c.signal);
  }
  struct sigaction after {};
  ::sigaction(c.signal, nullptr, &after);
  const bool kept = after.sa_handler == action.sa_handler;
  const bool noted = c.disposition != Disposition::Handled || handled == 1;
  ::_exit(kept && noted ? 0 : 21);
}

// A process that ran child and how it ended; a pid of -1 when it could not be run.
struct EndedChild {
  pid_t pid = -1;
  int status = 0;
};

// Writes the earlier report at report, then runs child (which must not return) in a process of
// its own and waits for its end.
EndedChild RunBesideEarlierReport(const std::string& report, const std::function<void()>& child) {
  WriteFile(report, kEarlier);
  std::fflush(nullptr);
  EndedChild ended;
  ended.pid = ::fork();
  if (ended.pid == 0) {
    child();
    ::_exit(24);
  }
  if (ended.pid < 0 || ::waitpid(ended.pid, &ended.status, 0) != ended.pid) {
    ended.pid = -1;
  }
  return ended;
}

class InterruptedReplacement : public testing::TestWithParam<Interruption> {};

TEST_P(InterruptedReplacement, LeavesTheEarlierReportAndNothingElse) {
  const Interruption& c = GetParam();
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  const EndedChild ended =
      RunBesideEarlierReport(report, [&] { InterruptedChild(c, folder.Path(), report); });
  ASSERT_NE(ended.pid, -1);
  const int status = ended.status;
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
    testing::Values(Interruption{"UnnamedSigint", false, SIGINT, Disposition::Default},
                    Interruption{"UnnamedSigterm", false, SIGTERM, Disposition::Default},
                    Interruption{"UnnamedSighup", false, SIGHUP, Disposition::Default},
                    Interruption{"NamedSigint", true, SIGINT, Disposition::Default},
                    Interruption{"NamedSigterm", true, SIGTERM, Disposition::Default},
                    Interruption{"NamedSighup", true, SIGHUP, Disposition::Default},
                    Interruption{"NamedIgnoredSighup", true, SIGHUP, Disposition::Ignored},
                    Interruption{"NamedHandledSigterm", true, SIGTERM, Disposition::Handled}),
    [](const testing::TestParamInfo<Interruption>& param) { return param.param.name; });

// A save ended by a signal that nobody catches (SIGKILL among them) where unnamed files are
// refused leaves its hidden file behind; the next save in that folder removes it, and leaves alone
// a live process's save and names that are not the program's own.
class KilledNamedSave : public testing::TestWithParam<int> {};

TEST_P(KilledNamedSave, LeavesAHiddenFileThatTheNextSaveRemoves) {
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  const EndedChild ended = RunBesideEarlierReport(report, [&] {
    if (!RefuseUnnamedFiles()) {
      ::_exit(22);
    }
    ReplacementFile file(report);
    WriteFile(file.WritePath(), "metade de um relatório");
    ::raise(GetParam());
    ::_exit(21);
  });
  ASSERT_NE(ended.pid, -1);
  ASSERT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == GetParam()) << ended.status;
  const std::string leftover = ".~planilha-" + std::to_string(ended.pid) + "-1.tmp";
  ASSERT_EQ(Entries(folder.Path()).count(leftover), 1u) << "nothing was left to remove";
  // A save of this very process, still running, and files that only look alike.
  const std::string live = ".~planilha-" + std::to_string(::getpid()) + "-99.tmp";
  const std::map<std::string, std::string> kept = {
      {live, "em curso"}, {".~planilha-x-1.tmp", "outro"}, {"~planilha-1-1.tmp", "outro"}};
  for (const auto& [name, content] : kept) {
    WriteFile(folder / name, content);
  }

  auto application = MemoryServerFactory(NumberSettings{','})();
  application->WorkbooksAdd()->SaveAs(report);

  std::map<std::string, std::string> entries = Entries(folder.Path());
  EXPECT_EQ(entries.count(leftover), 0u) << "the dead process's file stays";
  EXPECT_EQ(entries.erase("relatorio.xlsx"), 1u);
  EXPECT_EQ(entries, kept);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledNamedSave,
                         testing::Values(SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGKILL),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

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

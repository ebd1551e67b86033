// Saving over an existing report keeps what belongs to it: the symbolic links that lead to it
// stay links and their target gets the new content, and the replaced file keeps its owner, group
// and permission bits where the process may set them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"

namespace sheet {
namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

const std::string kZipStart("PK\x03\x04", 4);

void SaveSmallWorkbook(const std::string& path) {
  auto app = MemoryServerFactory(NumberSettings{','})();
  auto workbook = app->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, "15");
  workbook->SaveAs(path);
}

// Every entry of a folder tree: a link as "-> its text", a file as its first four bytes.
std::map<std::string, std::string> Entries(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      entries[name] = ReadFile(entry.path().string()).substr(0, 4);
    } else {
      entries[name] = "<folder>";
    }
  }
  return entries;
}

struct LinkedReport {
  std::string name;
  // Links made in the test's folder, as name -> link text; "dados/" exists, with "real.xlsx".
  std::vector<std::pair<std::string, std::string>> links;
  // The file that must hold the new workbook afterwards.
  std::string written;
};

void PrintTo(const LinkedReport& c, std::ostream* out) {
  *out << c.name;
}

class SaveThroughLinks : public testing::TestWithParam<LinkedReport> {};

TEST_P(SaveThroughLinks, WritesTheLinksTargetAndKeepsTheLinks) {
  const LinkedReport& c = GetParam();
  TempFolder folder;
  std::filesystem::create_directory(folder / "dados");
  WriteFile(folder / "dados/real.xlsx", "versão anterior");
  for (const auto& [name, text] : c.links) {
    std::filesystem::create_symlink(text, folder / name);
  }
  std::map<std::string, std::string> expected = Entries(folder.Path());
  expected[c.written] = kZipStart;

  SaveSmallWorkbook(folder / "relatorio.xlsx");
  EXPECT_EQ(Entries(folder.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughLinks,
    testing::Values(
        LinkedReport{"Relative", {{"relatorio.xlsx", "dados/real.xlsx"}}, "dados/real.xlsx"},
        LinkedReport{"Chain",
                     {{"relatorio.xlsx", "meio.xlsx"}, {"meio.xlsx", "dados/../dados/real.xlsx"}},
                     "dados/real.xlsx"},
        LinkedReport{"ThroughALinkedFolder",
                     {{"atalho", "dados"}, {"relatorio.xlsx", "atalho/real.xlsx"}},
                     "dados/real.xlsx"},
        LinkedReport{"Dangling", {{"relatorio.xlsx", "dados/novo.xlsx"}}, "dados/novo.xlsx"},
        LinkedReport{"DanglingChain",
                     {{"relatorio.xlsx", "dados/meio.xlsx"}, {"dados/meio.xlsx", "novo.xlsx"}},
                     "dados/novo.xlsx"}),
    [](const testing::TestParamInfo<LinkedReport>& param) { return param.param.name; });

// An absolute link text needs the folder's own path, so it is a test of its own.
TEST(SaveThroughLinks, AbsoluteLinkWritesItsTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "dados");
  WriteFile(folder / "dados/real.xlsx", "versão anterior");
  std::filesystem::create_symlink(folder / "dados/real.xlsx", folder / "relatorio.xlsx");
  SaveSmallWorkbook(folder / "relatorio.xlsx");
  EXPECT_EQ(std::filesystem::read_symlink(folder / "relatorio.xlsx"), folder / "dados/real.xlsx");
  EXPECT_EQ(ReadFile(folder / "dados/real.xlsx").substr(0, 4), kZipStart);
}

TEST(SaveThroughLinks, DanglingLinkIntoAMissingFolderFailsAndStays) {
  TempFolder folder;
  std::filesystem::create_symlink("falta/novo.xlsx", folder / "relatorio.xlsx");
  const auto before = Entries(folder.Path());
  try {
    SaveSmallWorkbook(folder / "relatorio.xlsx");
    ADD_FAILURE() << "the save through a link into a missing folder succeeded";
  } catch (const base::Error& error) {
    EXPECT_NE(std::string(error.what()).find("a pasta não existe"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(Entries(folder.Path()), before);
}

TEST(SaveOverAReport, KeepsItsOwnerGroupAndPermissions) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  TempFolder folder;
  const std::string report = folder / "relatorio.xlsx";
  WriteFile(report, "relatório de outro usuário");
  ASSERT_EQ(::chown(report.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(report.c_str(), 0604), 0);
  SaveSmallWorkbook(report);
  struct stat info {};
  ASSERT_EQ(::stat(report.c_str(), &info), 0);
  EXPECT_EQ(ReadFile(report).substr(0, 4), kZipStart);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// A user other than root may neither give the new file to the old one's owner nor replace a
// file that only its owner may write, although the folder lets the user replace any entry.
TEST(SaveOverAReport, AsAnotherUserSavesWhatItMayWriteAndRefusesWhatItMayNot) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to become another user";
  }
  TempFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  const std::string shared = folder / "compartilhado.xlsx";
  const std::string others = folder / "alheio.xlsx";
  WriteFile(shared, "todos gravam");
  WriteFile(others, "só o dono grava");
  ASSERT_EQ(::chown(shared.c_str(), 4321, 4321), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(others.c_str(), 0644), 0);

  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(10);
    }
    try {
      SaveSmallWorkbook(shared);
    } catch (const base::Error&) {
      ::_exit(11);
    }
    try {
      SaveSmallWorkbook(others);
      ::_exit(12);
    } catch (const base::Error& error) {
      const std::string message = error.what();
      ::_exit(message.find("o arquivo é somente leitura") != std::string::npos ? 0 : 13);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 cannot change user, 11 the writable file was refused, "
                                       "12 the other user's file was replaced, 13 other message";
  struct stat info {};
  ASSERT_EQ(::stat(shared.c_str(), &info), 0);
  EXPECT_EQ(ReadFile(shared).substr(0, 4), kZipStart);
  EXPECT_EQ(info.st_uid, 65534u) << "the saver owns the new file";
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadFile(others), "só o dono grava");
}

}  // namespace
}  // namespace sheet

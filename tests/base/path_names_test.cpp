#include "base/path_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace base {
namespace {

TEST(PathNames, LastPartAndStemKeepTheirBytes) {
  const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
  struct Case {
    std::string path;
    std::string name;
    std::string stem;
  };
  const std::vector<Case> cases = {
      {"pasta" + sep + "notas março.xlsx", "notas março.xlsx", "notas março"},
      {"Relatório João" + sep + "Ação.XML", "Ação.XML", "Ação"},
      {"pasta/relatório.tar.xlsx", "relatório.tar.xlsx", "relatório.tar"},
      {"pasta" + sep + ".oculta", ".oculta", ".oculta"},
      {"só-nome", "só-nome", "só-nome"},
      {"pasta" + sep, "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    EXPECT_EQ(StemOf(c.path), c.stem) << c.path;
  }
}

TEST(PathNames, FolderIsWhatComesBeforeTheLastPart) {
  const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Relatório João" + sep + "Ação.XML", "Relatório João"},
      {"a" + sep + "b" + sep + "c.xlsx", "a" + sep + "b"},
      {sep + "raiz.xlsx", sep},
      {"pasta" + sep, "pasta"},
      {"só-nome", ""},
      {"", ""},
  };
  for (const auto& [path, folder] : cases) {
    EXPECT_EQ(FolderOf(path), folder) << path;
  }
}

// Only a path that names its file from a root stands alone; any other gets the working folder.
TEST(PathNames, RelativePathsAreTheWorkingFoldersOnly) {
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/relatorios/r.xlsx", !windows},
      {"C:\\relatorios\\r.xlsx", windows},
      {"\\\\servidor\\pasta\\r.xlsx", windows},
      {"\\relatorios\\r.xlsx", false},
      {"C:r.xlsx", false},
      {"relatório.xlsx", false},
      {"./r.xlsx", false},
      {"   ", false},
      {"", false},
  };
  for (const auto& [path, absolute] : cases) {
    EXPECT_EQ(IsAbsolute(path), absolute) << path;
    if (absolute) {
      EXPECT_EQ(AbsoluteOf(path), path) << "an absolute path is kept as it is";
    }
  }
  const std::u8string working = std::filesystem::current_path().u8string();
  const std::u8string name = u8"relatório março.xlsx";
  const std::string resolved = AbsoluteOf(std::string(name.begin(), name.end()));
  EXPECT_TRUE(IsAbsolute(resolved)) << resolved;
  EXPECT_EQ(FolderOf(resolved), std::string(working.begin(), working.end()));
  EXPECT_EQ(FileNameOf(resolved), "relatório março.xlsx");
  EXPECT_EQ(AbsoluteOf(""), "");
}

}  // namespace
}  // namespace base

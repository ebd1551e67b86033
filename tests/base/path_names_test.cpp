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

}  // namespace
}  // namespace base

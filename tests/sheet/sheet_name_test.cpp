#include "sheet/server/sheet_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"

namespace sheet {
namespace {

const std::vector<std::string> kExisting = {"Planilha1", "Ações"};

TEST(SheetName, TakesNamesTheFileFormatAllows) {
  const std::string accepted[] = {
      "Resumo",
      "Itens d'água",
      "Notas (2024), março #1 & <x>",
      std::string(31, 'x'),
      "Ç" + std::string(30, 'x'),  // 31 characters in 32 bytes
      "Planilha2",
      "Planilha1 ",
      "Histórico",
      "\xF0\x9F\x98\x80" + std::string(29, 'x'),  // one character outside the BMP counts twice
  };
  for (const std::string& name : accepted) {
    EXPECT_NO_THROW(CheckNewSheetName(name, kExisting)) << name;
  }
}

struct RefusedName {
  std::string name;
  std::string message;
};

TEST(SheetName, RefusesEveryOtherNameSayingWhy) {
  const RefusedName refused[] = {
      {"", "O nome da planilha não pode ficar vazio."},
      {std::string(32, 'x'),
       "O nome da planilha \"" + std::string(32, 'x') + "\" tem mais de 31 caracteres."},
      {"\xF0\x9F\x98\x80" + std::string(30, 'x'), "tem mais de 31 caracteres."},
      {"a[b", "não pode conter nenhum destes caracteres: [ ] : * ? / \\"},
      {"a]b", "não pode conter"},
      {"2024:03", "não pode conter"},
      {"a*", "não pode conter"},
      {"?", "não pode conter"},
      {"01/2024", "não pode conter"},
      {"a\\b", "não pode conter"},
      {"'Resumo", "não pode começar nem terminar com apóstrofo."},
      {"Resumo'", "não pode começar nem terminar com apóstrofo."},
      {"History", "O nome de planilha \"History\" é reservado."},
      {"hIsToRy", "é reservado."},
      {"planilha1", "Já existe uma planilha chamada \"Planilha1\"."},
      {"AÇÕES", "Já existe uma planilha chamada \"Ações\"."},
      {"a\tb", "O nome da planilha contém caracteres inválidos."},
      {"a\nb", "contém caracteres inválidos."},
      {"a\x01", "contém caracteres inválidos."},
      {"a\xC3", "contém caracteres inválidos."},
      {"\xEF\xBF\xBE", "contém caracteres inválidos."},
  };
  for (const RefusedName& c : refused) {
    try {
      CheckNewSheetName(c.name, kExisting);
      ADD_FAILURE() << "accepted \"" << c.name << "\"";
    } catch (const base::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "\"" << c.name << "\": " << error.what();
    }
  }
}

}  // namespace
}  // namespace sheet

#include "sheet/server/sheet_name.h"

#include <cstddef>

#include "base/error.h"
#include "base/utf8.h"

namespace sheet {
namespace {

constexpr std::string_view kForbiddenCharacters = "[]:*?/\\";

// The name with ASCII letters and the Latin-1 capitals (U+00C0 to U+00DE but U+00D7) made small,
// which is how names compare. name is well-formed UTF-8.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(folded[i]);
    if (byte >= 'A' && byte <= 'Z') {
      folded[i] = static_cast<char>(byte + ('a' - 'A'));
    } else if (byte == 0xC3 && i + 1 < folded.size()) {
      // U+00C0 to U+00DE are 0xC3 0x80 to 0xC3 0x9E; their small forms lie 0x20 above.
      const auto next = static_cast<unsigned char>(folded[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) {
        folded[i + 1] = static_cast<char>(next + 0x20);
      }
      ++i;
    }
  }
  return folded;
}

// The UTF-16 code units of a name, or -1 when it holds a byte that begins no well-formed
// character, a character that XML forbids or a control character (tabs and line breaks too,
// which no worksheet tab shows).
int StoredLength(std::string_view name) {
  int units = 0;
  for (std::size_t i = 0; i < name.size();) {
    const base::Utf8Character character = base::DecodeUtf8Character(name.substr(i));
    if (character.length == 0 || !character.xmlAllowed ||
        static_cast<unsigned char>(name[i]) < 0x20) {
      return -1;
    }
    units += character.outsideBmp ? 2 : 1;
    i += character.length;
  }
  return units;
}

}  // namespace

void CheckNewSheetName(std::string_view name, const std::vector<std::string>& existing) {
  if (name.empty()) {
    throw base::Error("O nome da planilha não pode ficar vazio.");
  }
  const int length = StoredLength(name);
  if (length < 0) {
    throw base::Error("O nome da planilha contém caracteres inválidos.");
  }
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (length > kMaxSheetNameLength) {
    throw base::Error("O nome da planilha " + quoted + " tem mais de " +
                      std::to_string(kMaxSheetNameLength) + " caracteres.");
  }
  if (name.find_first_of(kForbiddenCharacters) != std::string_view::npos) {
    throw base::Error("O nome da planilha " + quoted +
                      " não pode conter nenhum destes caracteres: [ ] : * ? / \\");
  }
  if (name.front() == '\'' || name.back() == '\'') {
    throw base::Error("O nome da planilha " + quoted +
                      " não pode começar nem terminar com apóstrofo.");
  }
  const std::string folded = Folded(name);
  if (folded == "history") {
    throw base::Error("O nome de planilha " + quoted + " é reservado.");
  }
  for (const std::string& other : existing) {
    if (Folded(other) == folded) {
      throw base::Error("Já existe uma planilha chamada \"" + other + "\".");
    }
  }
}

}  // namespace sheet

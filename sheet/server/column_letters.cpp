#include "sheet/server/column_letters.h"

#include <algorithm>

#include "base/ascii.h"
#include "sheet/sheet_limits.h"

namespace sheet {

std::optional<int> ColumnNumberFromLetters(std::string_view letters) {
  // "XFD" is three letters; anything longer cannot be a column even with leading "A"s.
  if (letters.empty() || letters.size() > 3) {
    return std::nullopt;
  }
  int column = 0;
  for (const char typed : letters) {
    const char c = base::AsciiUpper(typed);
    if (c < 'A' || c > 'Z') {
      return std::nullopt;
    }
    column = column * 26 + (c - 'A' + 1);
  }
  if (column > kMaxColumns) {
    return std::nullopt;
  }
  return column;
}

std::string ColumnLetters(int column) {
  std::string letters;
  while (column > 0) {
    const int digit = (column - 1) % 26;
    letters.push_back(static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

}  // namespace sheet

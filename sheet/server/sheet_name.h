#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The longest worksheet name the file format takes, in UTF-16 code units.
inline constexpr int kMaxSheetNameLength = 31;

// Raises Error, in Portuguese, when name cannot be the name of a new worksheet beside those named
// in existing: empty, longer than kMaxSheetNameLength, holding one of [ ] : * ? / \, a byte that
// does not begin a well-formed UTF-8 character, a character that XML forbids or a control
// character (tab and line breaks included), starting or ending with an apostrophe, "History" in
// any case (reserved by spreadsheet applications), or equal to an existing name when ASCII and
// Latin-1 letters are compared without their case ("RESUMO" and "Resumo", "AÇÕES" and "ações").
void CheckNewSheetName(std::string_view name, const std::vector<std::string>& existing);

}  // namespace sheet

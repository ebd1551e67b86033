#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sheet {

// The column number that letters name ("A" is 1, "H" is 8, "XFD" is 16384), in either letter
// case; nullopt for an empty text, any other character or a column beyond XFD.
std::optional<int> ColumnNumberFromLetters(std::string_view letters);

// The upper-case letters of a column number from 1 to 16384 ("A" for 1, "AC" for 29).
std::string ColumnLetters(int column);

}  // namespace sheet

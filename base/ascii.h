#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// True for the ASCII digits '0' to '9'; false for every other byte.
constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The lower-case form of an ASCII capital letter; every other byte as it is.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The capital form of an ASCII lower-case letter; every other byte as it is.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when a and b are equal once ASCII letters are folded to one case; other bytes compare as
// they are. Two empty texts are equal.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// True when text holds part, ASCII letters compared without case; the empty part is in every text.
constexpr bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
    if (EqualsIgnoringAsciiCase(text.substr(start, part.size()), part)) {
      return true;
    }
  }
  return false;
}

}  // namespace base

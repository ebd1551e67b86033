#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// U+FFFD in UTF-8: what stands for bytes that are no character, or a character that XML forbids.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The first character of a UTF-8 text: how many bytes it takes (0 when the bytes at hand are no
// well-formed character: a stray or missing continuation byte, an overlong form, a surrogate, a
// value above U+10FFFF, or no bytes at all), whether XML 1.0 allows it and whether it lies
// outside the Basic Multilingual Plane (two UTF-16 code units).
struct Utf8Character {
  std::size_t length = 0;
  bool xmlAllowed = false;
  bool outsideBmp = false;
};

// Decodes the first character of text; the empty text gives length 0.
Utf8Character DecodeUtf8Character(std::string_view text);

}  // namespace base

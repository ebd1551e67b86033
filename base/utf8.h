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

// Writes codePoint (at most U+10FFFF) at out in UTF-8, one to four bytes, and returns the end of
// what it wrote. A surrogate is written as its three bytes, which are no well-formed UTF-8.
// Inline: the conversion of a whole file calls it for every character.
inline char* AppendUtf8(char* out, char32_t codePoint) {
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

}  // namespace base

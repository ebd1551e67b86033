#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml {

// True when text, well-formed UTF-8, is an XML 1.0 Name without a colon (an NCName); false for
// the empty text.
bool IsNcName(std::string_view text);

// True when text is a qualified name: an NCName, or two NCNames joined by one colon. False for
// the empty text.
bool IsQualifiedName(std::string_view text);

// 1 for the bytes that a name without prefix made of ASCII characters holds, 2 for those that
// may begin it; 0 for every other byte, the zero that ends it included.
inline constexpr std::array<std::uint8_t, 256> kPlainNameBytes = [] {
  std::array<std::uint8_t, 256> bytes{};
  for (char c = 'a'; c <= 'z'; ++c) {
    bytes[static_cast<unsigned char>(c)] = 2;
    bytes[static_cast<unsigned char>(c - 'a' + 'A')] = 2;
  }
  for (char c = '0'; c <= '9'; ++c) {
    bytes[static_cast<unsigned char>(c)] = 1;
  }
  bytes['_'] = 2;
  bytes['-'] = 1;
  bytes['.'] = 1;
  return bytes;
}();

// True for a zero-terminated NCName of ASCII characters (most names of documents), told in one
// tight loop; false for every other name, which MeasureName looks at.
inline bool IsPlainName(const char* text) {
  if (kPlainNameBytes[static_cast<unsigned char>(*text)] != 2) {
    return false;
  }
  while (kPlainNameBytes[static_cast<unsigned char>(*++text)] != 0) {
  }
  return *text == '\0';
}

// The length and shape of a zero-terminated name, found in one pass.
struct NameShape {
  std::size_t length = 0;
  // The offset of the colon between prefix and local part; npos when there is none.
  std::size_t colon = std::string_view::npos;
  // Whether the name is a qualified name (see IsQualifiedName).
  bool qualified = false;
};

// Measures the zero-terminated name at text, of which at least readable bytes (terminator
// included) may be read, as the parser left it: its ASCII characters are name characters
// already. The empty name is no qualified name.
NameShape MeasureName(const char* text, std::size_t readable);

// The length of the longest XML 1.0 Name (colons allowed) at the start of text; 0 when text does
// not start with a name character that may begin a name, empty text included.
std::size_t NameLength(std::string_view text);

}  // namespace xml

#pragma once

#include <string_view>

namespace invoice {

// True when text, well-formed UTF-8, is an XML 1.0 Name without a colon (an NCName); false for
// the empty text.
bool IsNcName(std::string_view text);

// True when text is a qualified name: an NCName, or two NCNames joined by one colon. False for
// the empty text.
bool IsQualifiedName(std::string_view text);

// The length and shape of a zero-terminated name, found in one pass.
struct NameShape {
  std::size_t length = 0;
  // The offset of the colon between prefix and local part; npos when there is none.
  std::size_t colon = std::string_view::npos;
  // Whether the name is a qualified name (see IsQualifiedName).
  bool qualified = false;
};

// Measures the zero-terminated name at text; the empty name is no qualified name.
NameShape MeasureName(const char* text);

// The length of the longest XML 1.0 Name (colons allowed) at the start of text; 0 when text does
// not start with a name character that may begin a name, empty text included.
std::size_t NameLength(std::string_view text);

}  // namespace invoice

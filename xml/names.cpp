#include "xml/names.h"

#include <array>
#include <cstdint>

namespace xml {
namespace {

constexpr std::uint8_t kStart = 1;
constexpr std::uint8_t kFollow = 2;

// Name classes of the ASCII characters, the only ones that the names of invoices use; other
// bytes, the zero that ends a name included, have none.
constexpr std::array<std::uint8_t, 256> kAsciiClass = [] {
  std::array<std::uint8_t, 256> classes{};
  for (char c = 'a'; c <= 'z'; ++c) {
    classes[static_cast<std::size_t>(c)] = kStart | kFollow;
    classes[static_cast<std::size_t>(c - 'a' + 'A')] = kStart | kFollow;
  }
  for (char c = '0'; c <= '9'; ++c) {
    classes[static_cast<std::size_t>(c)] = kFollow;
  }
  classes['_'] = kStart | kFollow;
  classes[':'] = kStart | kFollow;
  classes['-'] = kFollow;
  classes['.'] = kFollow;
  return classes;
}();

// The bytes at which a measured name needs a closer look: its end, a colon, anything beyond ASCII.
constexpr std::array<std::uint8_t, 256> kStops = [] {
  std::array<std::uint8_t, 256> stops{};
  stops[0] = 1;
  stops[':'] = 1;
  for (std::size_t byte = 0x80; byte < stops.size(); ++byte) {
    stops[byte] = 1;
  }
  return stops;
}();

bool IsNameStartCodePoint(char32_t c) {
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameCodePoint(char32_t c) {
  return IsNameStartCodePoint(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x203F && c <= 0x2040);
}

// The code point at text[position] and the bytes it takes. The loader has checked the text as
// UTF-8 before any name is looked at; a stray byte reads as a character that no name holds.
char32_t DecodeAt(std::string_view text, std::size_t position, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (lead >= 0x80 && lead < 0xC0) {
    count = 1;
  }
  if (position + count > text.size()) {
    length = 1;
    return 0;
  }
  char32_t codePoint = count == 1 ? lead : lead & (0x7F >> count);
  for (std::size_t i = 1; i < count; ++i) {
    codePoint = codePoint << 6 | (static_cast<unsigned char>(text[position + i]) & 0x3F);
  }
  length = count;
  return count == 1 && lead >= 0x80 ? 0 : codePoint;
}

}  // namespace

std::size_t NameLength(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size()) {
    const auto byte = static_cast<unsigned char>(text[position]);
    const bool first = position == 0;
    if (byte < 0x80) {
      const std::uint8_t wanted = first ? kStart : kFollow;
      if ((kAsciiClass[byte] & wanted) == 0) {
        break;
      }
      ++position;
      continue;
    }
    std::size_t length = 0;
    const char32_t codePoint = DecodeAt(text, position, length);
    if (!(first ? IsNameStartCodePoint(codePoint) : IsNameCodePoint(codePoint))) {
      break;
    }
    position += length;
  }
  return position;
}

bool IsNcName(std::string_view text) {
  return !text.empty() && text.find(':') == std::string_view::npos &&
         NameLength(text) == text.size();
}

bool IsQualifiedName(std::string_view text) {
  // One pass for the ASCII names that documents use; others take the general way.
  std::size_t colon = std::string_view::npos;
  bool partStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      colon = text.find(':');
      if (colon == std::string_view::npos) {
        return IsNcName(text);
      }
      return IsNcName(text.substr(0, colon)) && IsNcName(text.substr(colon + 1));
    }
    if (byte == ':') {
      if (partStart || colon != std::string_view::npos) {
        return false;
      }
      colon = i;
      partStart = true;
      continue;
    }
    if ((kAsciiClass[byte] & (partStart ? kStart : kFollow)) == 0) {
      return false;
    }
    partStart = false;
  }
  return !partStart;
}

NameShape MeasureName(const char* text, std::size_t readable) {
  NameShape shape;
  std::size_t i = 0;
  // The parser has checked the ASCII characters: only the end, colons and other characters stop
  // this loop.
  while (i < readable && kStops[static_cast<unsigned char>(text[i])] == 0) {
    ++i;
  }
  bool secondColon = false;
  while (i < readable && text[i] == ':') {
    secondColon = secondColon || shape.colon != std::string_view::npos;
    shape.colon = shape.colon == std::string_view::npos ? i : shape.colon;
    for (++i; i < readable && kStops[static_cast<unsigned char>(text[i])] == 0; ++i) {
    }
  }
  if (i >= readable || text[i] != '\0') {
    // A character beyond ASCII (rare: the general way, over the whole name).
    const std::string_view name(text);
    shape.length = name.size();
    shape.colon = name.find(':');
    shape.qualified = IsQualifiedName(name);
    return shape;
  }
  shape.length = i;
  auto startsPart = [&](std::size_t at) {
    return at < i && (kAsciiClass[static_cast<unsigned char>(text[at])] & kStart) != 0 &&
           text[at] != ':';
  };
  shape.qualified = !secondColon && startsPart(0) &&
                    (shape.colon == std::string_view::npos || startsPart(shape.colon + 1));
  return shape;
}

}  // namespace xml

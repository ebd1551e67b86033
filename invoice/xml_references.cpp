#include "invoice/xml_references.h"

#include <cstdint>

namespace invoice {
namespace {

constexpr std::uint32_t kBeyondUnicode = 0x110000;

bool IsXmlCharacter(std::uint32_t code_point) {
  return code_point == 0x9 || code_point == 0xA || code_point == 0xD ||
         (code_point >= 0x20 && code_point <= 0xD7FF) ||
         (code_point >= 0xE000 && code_point <= 0xFFFD) ||
         (code_point >= 0x10000 && code_point < kBeyondUnicode);
}

int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (hexadecimal && c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (hexadecimal && c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// True when reference (starting at "&#") is a complete numeric reference naming a character that
// XML forbids. An incomplete one is left to the parser, which keeps it as text.
bool NamesForbiddenCharacter(std::string_view reference) {
  std::size_t i = 2;
  const bool hexadecimal = i < reference.size() && reference[i] == 'x';
  if (hexadecimal) {
    ++i;
  }
  const std::uint32_t base = hexadecimal ? 16 : 10;
  std::uint32_t code_point = 0;
  const std::size_t first_digit = i;
  for (; i < reference.size(); ++i) {
    const int digit = DigitValue(reference[i], hexadecimal);
    if (digit < 0) {
      break;
    }
    // Saturates: any longer number is beyond Unicode all the same.
    code_point = code_point >= kBeyondUnicode
                     ? kBeyondUnicode
                     : code_point * base + static_cast<std::uint32_t>(digit);
  }
  const bool complete = i > first_digit && i < reference.size() && reference[i] == ';';
  return complete && !IsXmlCharacter(code_point);
}

// Where the markup that starts at source[position] ("<!--", "<![CDATA[", "<?") ends, when it is
// one whose content is literal text; position itself otherwise.
std::size_t SkipLiteralMarkup(std::string_view source, std::size_t position) {
  struct Literal {
    std::string_view open, close;
  };
  for (const Literal literal :
       {Literal{"<!--", "-->"}, Literal{"<![CDATA[", "]]>"}, Literal{"<?", "?>"}}) {
    if (source.substr(position).starts_with(literal.open)) {
      const std::size_t close = source.find(literal.close, position + literal.open.size());
      return close == std::string_view::npos ? source.size() : close + literal.close.size();
    }
  }
  return position;
}

}  // namespace

std::size_t FindInvalidCharacterReference(std::string_view source) {
  // Almost no invoice has a numeric reference at all: one quick search settles those.
  if (source.find("&#") == std::string_view::npos) {
    return std::string_view::npos;
  }
  // Walks the markup as the parser does: text, tags whose quoted attribute values may hold
  // anything (a "<!--" too), and the literal sections passed over whole.
  bool in_tag = false;
  char quote = '\0';
  for (std::size_t position = 0; position < source.size(); ++position) {
    const char c = source[position];
    if (c == '&') {
      if ((!in_tag || quote != '\0') && source.substr(position).starts_with("&#") &&
          NamesForbiddenCharacter(source.substr(position))) {
        return position;
      }
    } else if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      }
    } else if (in_tag) {
      if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        in_tag = false;
      }
    } else if (c == '<') {
      const std::size_t after = SkipLiteralMarkup(source, position);
      if (after == position) {
        in_tag = true;
      } else {
        position = after - 1;
      }
    }
  }
  return std::string_view::npos;
}

}  // namespace invoice

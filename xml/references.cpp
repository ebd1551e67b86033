#include "xml/references.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/ascii.h"
#include "base/utf8.h"
#include "xml/names.h"

namespace xml {
namespace {

constexpr std::uint32_t kBeyondUnicode = 0x110000;

constexpr std::string_view kMalformedReason =
    "Referência malformada: um \"&\" que não inicia uma referência (escreva \"&amp;\").";
constexpr std::string_view kUndeclaredReason =
    "Referência a uma entidade não declarada (só &amp; &lt; &gt; &quot; &apos; existem).";
constexpr std::string_view kForbiddenReferenceReason =
    "O arquivo contém uma referência a um caractere que o XML não permite.";
constexpr std::string_view kCdataEndReason = "O texto contém \"]]>\", que só fecha seções CDATA.";
constexpr std::string_view kLessThanReason = "Valor de atributo com \"<\" (escreva \"&lt;\").";

bool IsXmlCharacter(std::uint32_t codePoint) {
  return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD ||
         (codePoint >= 0x20 && codePoint <= 0xD7FF) ||
         (codePoint >= 0xE000 && codePoint <= 0xFFFD) ||
         (codePoint >= 0x10000 && codePoint < kBeyondUnicode);
}

int DigitValue(char c, bool hexadecimal) {
  if (base::IsAsciiDigit(c)) {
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

// Decodes the character reference at source ("&#..."), writing its character at out. Yields the
// reference's length, or 0 with reason set when it is malformed or names a forbidden character.
std::size_t DecodeCharacterReference(const char* source, char*& out, std::string_view& reason) {
  std::size_t i = 2;
  const bool hexadecimal = source[i] == 'x';
  if (hexadecimal) {
    ++i;
  }
  const std::uint32_t base = hexadecimal ? 16 : 10;
  const std::size_t firstDigit = i;
  std::uint32_t codePoint = 0;
  for (int digit = DigitValue(source[i], hexadecimal); digit >= 0;
       digit = DigitValue(source[++i], hexadecimal)) {
    // Saturates: any longer number is beyond Unicode all the same.
    codePoint = codePoint >= kBeyondUnicode ? kBeyondUnicode
                                            : codePoint * base + static_cast<std::uint32_t>(digit);
  }
  if (i == firstDigit || source[i] != ';') {
    reason = kMalformedReason;
    return 0;
  }
  if (!IsXmlCharacter(codePoint)) {
    reason = kForbiddenReferenceReason;
    return 0;
  }
  out = base::AppendUtf8(out, static_cast<char32_t>(codePoint));
  return i + 1;
}

char PredefinedEntity(std::string_view name) {
  if (name == "lt") {
    return '<';
  }
  if (name == "gt") {
    return '>';
  }
  if (name == "amp") {
    return '&';
  }
  if (name == "quot") {
    return '"';
  }
  if (name == "apos") {
    return '\'';
  }
  return '\0';
}

// Decodes the reference at source (an "&"), writing its expansion at out; as
// DecodeCharacterReference for the result.
std::size_t DecodeReference(const char* source, char*& out, bool keepUnknownEntities,
                            std::string_view& reason) {
  if (source[1] == '#') {
    return DecodeCharacterReference(source, out, reason);
  }
  // Only up to the first ";" (or the value's terminating zero): measuring the rest of the value
  // at every reference would make a value of many references cost their number squared. No name
  // holds a ";".
  const char* end = source + 1;
  while (*end != ';' && *end != '\0') {
    ++end;
  }
  const std::string_view candidate(source + 1, static_cast<std::size_t>(end - source - 1));
  const std::size_t nameLength = NameLength(candidate);
  if (nameLength == 0 || nameLength != candidate.size() || *end != ';') {
    reason = kMalformedReason;
    return 0;
  }
  const std::size_t length = nameLength + 2;
  if (const char expansion = PredefinedEntity(candidate)) {
    *out++ = expansion;
  } else if (keepUnknownEntities) {
    for (std::size_t i = 0; i < length; ++i) {
      *out++ = source[i];
    }
  } else {
    reason = kUndeclaredReason;
    return 0;
  }
  return length;
}

// True for the bytes that make a value need more than a copy.
bool IsSpecial(char c, ValueKind kind) {
  switch (kind) {
    case ValueKind::kText:
      return c == '&' || c == '\r' || c == ']';
    case ValueKind::kAttribute:
      return c == '&' || c == '\r' || c == '\n' || c == '\t' || c == '<';
    case ValueKind::kCdata:
      return c == '\r';
  }
  return false;
}

}  // namespace

void FindDecodingPoints(std::string_view text, std::vector<std::uint32_t>& points) {
  points.clear();
  // Each kind of byte with the library's fast search, then the sorted lists merged: most
  // documents hold none or a few of them.
  std::size_t kindsEnd[3] = {0, 0, 0};
  std::size_t kind = 0;
  for (char wanted : {'&', '\r', ']'}) {
    for (const char* at = text.data(); at != nullptr && at < text.data() + text.size();) {
      const auto* found = static_cast<const char*>(
          std::memchr(at, wanted, static_cast<std::size_t>(text.data() + text.size() - at)));
      if (found == nullptr) {
        break;
      }
      points.push_back(static_cast<std::uint32_t>(found - text.data()));
      at = found + 1;
    }
    kindsEnd[kind++] = points.size();
  }
  if (kindsEnd[0] != 0 && kindsEnd[0] != points.size()) {
    std::inplace_merge(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(kindsEnd[0]),
                       points.begin() + static_cast<std::ptrdiff_t>(kindsEnd[1]));
  }
  if (kindsEnd[1] != 0 && kindsEnd[1] != points.size()) {
    std::inplace_merge(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(kindsEnd[1]),
                       points.end());
  }
}

std::optional<XmlFault> DecodeValueInPlace(char* value, ValueKind kind, bool keepUnknownEntities) {
  const char* source = value;
  // Most values (numbers, codes, names) hold nothing to decode: find the first byte that matters.
  while (*source != '\0' && !IsSpecial(*source, kind)) {
    ++source;
  }
  char* out = value + (source - value);
  const char space = kind == ValueKind::kAttribute ? ' ' : '\n';
  while (*source != '\0') {
    const char c = *source;
    if (c == '\r') {
      *out++ = space;
      source += source[1] == '\n' ? 2 : 1;
    } else if (kind == ValueKind::kCdata) {
      *out++ = *source++;
    } else if (c == '&') {
      std::string_view reason;
      const std::size_t length = DecodeReference(source, out, keepUnknownEntities, reason);
      if (length == 0) {
        return XmlFault{reason, static_cast<std::size_t>(source - value)};
      }
      source += length;
    } else if (kind == ValueKind::kAttribute && (c == '\n' || c == '\t')) {
      *out++ = ' ';
      ++source;
    } else if (kind == ValueKind::kAttribute && c == '<') {
      return XmlFault{kLessThanReason, static_cast<std::size_t>(source - value)};
    } else if (kind == ValueKind::kText && c == ']' && source[1] == ']' && source[2] == '>') {
      return XmlFault{kCdataEndReason, static_cast<std::size_t>(source - value)};
    } else {
      *out++ = *source++;
    }
  }
  if (out != source) {
    *out = '\0';
  }
  return std::nullopt;
}

}  // namespace xml

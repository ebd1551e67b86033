#include "xml/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/ascii.h"
#include "base/utf8.h"

namespace xml {
namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
}

bool StartsWithBytes(std::string_view bytes, std::initializer_list<unsigned char> prefix) {
  if (bytes.size() < prefix.size()) {
    return false;
  }
  std::size_t index = 0;
  for (unsigned char expected : prefix) {
    if (ByteAt(bytes, index++) != expected) {
      return false;
    }
  }
  return true;
}

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

SourceEncoding EncodingNamed(std::string_view name) {
  for (std::string_view latin1 : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "latin1", "latin-1"}) {
    if (base::EqualsIgnoringAsciiCase(name, latin1)) {
      return SourceEncoding::kLatin1;
    }
  }
  for (std::string_view windows : {"windows-1252", "cp1252"}) {
    if (base::EqualsIgnoringAsciiCase(name, windows)) {
      return SourceEncoding::kWindows1252;
    }
  }
  return SourceEncoding::kUtf8;
}

// Code points of the bytes 0x80 to 0x9F in windows-1252; the five unassigned bytes keep their
// Latin-1 meaning, as browsers do.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kUndecodable = static_cast<char>(0xFF);

char* ConvertSingleByte(std::string_view bytes, bool windows1252, char* out) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    char32_t codePoint = byte;
    if (windows1252 && byte >= 0x80 && byte < 0xA0) {
      codePoint = kWindows1252High[byte - 0x80];
    }
    out = base::AppendUtf8(out, codePoint);
  }
  return out;
}

char* ConvertUtf16(std::string_view bytes, bool bigEndian, char* out) {
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t index) -> char32_t {
    const unsigned first = ByteAt(bytes, 2 * index);
    const unsigned second = ByteAt(bytes, 2 * index + 1);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  for (std::size_t index = 0; index < units; ++index) {
    const char32_t unit = unitAt(index);
    if (unit < 0xD800 || unit > 0xDFFF) {
      out = base::AppendUtf8(out, unit);
      continue;
    }
    const char32_t low = index + 1 < units ? unitAt(index + 1) : 0;
    if (unit <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
      out = base::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      ++index;
    } else {
      *out++ = kUndecodable;
    }
  }
  if (bytes.size() % 2 != 0) {
    *out++ = kUndecodable;
  }
  return out;
}

// Sixteen bytes at a time as signed lanes, in the compiler's portable vector form.
using ByteLanes = signed char __attribute__((vector_size(16)));

// True when none of the 16 bytes at text needs a closer look: plain ASCII, no control
// characters besides tab and line breaks. Bytes from 0x80 up are negative as signed lanes, so
// the one "below 0x20" test catches them as well.
bool IsPlainBlock(const char* text) {
  ByteLanes lanes;
  std::memcpy(&lanes, text, sizeof lanes);
  const ByteLanes suspicious = (lanes < 0x20) & (lanes != '\t') & (lanes != '\n') & (lanes != '\r');
  std::uint64_t halves[2];
  std::memcpy(halves, &suspicious, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

}  // namespace

std::string_view DeclaredEncodingName(std::string_view bytes) {
  constexpr std::string_view kOpen = "<?xml";
  if (!bytes.starts_with(kOpen) || bytes.size() == kOpen.size() ||
      !IsXmlSpace(bytes[kOpen.size()])) {
    return {};
  }
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t position = declaration.find("encoding");
  if (position == std::string_view::npos) {
    return {};
  }
  position += std::string_view("encoding").size();
  auto skipSpaces = [&] {
    while (position < declaration.size() && IsXmlSpace(declaration[position])) {
      ++position;
    }
  };
  skipSpaces();
  if (position >= declaration.size() || declaration[position] != '=') {
    return {};
  }
  ++position;
  skipSpaces();
  if (position >= declaration.size() ||
      (declaration[position] != '"' && declaration[position] != '\'')) {
    return {};
  }
  const char quote = declaration[position++];
  const std::size_t end = declaration.find(quote, position);
  if (end == std::string_view::npos) {
    return {};
  }
  return declaration.substr(position, end - position);
}

SourceEncoding DetectEncoding(std::string_view bytes) {
  if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) {
    return SourceEncoding::kUtf8;
  }
  if (StartsWithBytes(bytes, {0xFE, 0xFF}) || StartsWithBytes(bytes, {0x00, '<'})) {
    return SourceEncoding::kUtf16Be;
  }
  if (StartsWithBytes(bytes, {0xFF, 0xFE}) || StartsWithBytes(bytes, {'<', 0x00})) {
    return SourceEncoding::kUtf16Le;
  }
  return EncodingNamed(DeclaredEncodingName(bytes));
}

void ConvertToUtf8(std::string_view bytes, SourceEncoding encoding, ByteBuffer& out) {
  // Worst cases: a windows-1252 byte becomes 3 bytes; a UTF-16 unit at most 3 bytes, an odd byte 1.
  char* const start = out.Resize(3 * bytes.size() + 1);
  char* end = start;
  switch (encoding) {
    case SourceEncoding::kUtf8:
      end = std::copy(bytes.begin(), bytes.end(), start);
      break;
    case SourceEncoding::kUtf16Le:
    case SourceEncoding::kUtf16Be:
      end = ConvertUtf16(bytes, encoding == SourceEncoding::kUtf16Be, start);
      break;
    case SourceEncoding::kLatin1:
    case SourceEncoding::kWindows1252:
      end = ConvertSingleByte(bytes, encoding == SourceEncoding::kWindows1252, start);
      break;
  }
  out.Resize(static_cast<std::size_t>(end - start));
}

std::size_t XmlCharLength(std::string_view text) {
  const base::Utf8Character character = base::DecodeUtf8Character(text);
  return character.xmlAllowed ? character.length : 0;
}

std::size_t FindInvalidXmlChar(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size()) {
    if (text.size() - position >= 16 && IsPlainBlock(text.data() + position)) {
      position += 16;
      continue;
    }
    const std::size_t length = XmlCharLength(text.substr(position));
    if (length == 0) {
      return position;
    }
    position += length;
  }
  return std::string_view::npos;
}

}  // namespace xml

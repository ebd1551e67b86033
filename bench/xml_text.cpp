#include "bench/xml_text.h"

#include <charconv>

namespace bench {

void AppendPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int>(result.ptr - digits);
  if (width > length) {
    out.append(static_cast<std::size_t>(width - length), '0');
  }
  out.append(digits, result.ptr);
}

void AppendDecimal(std::string& out, std::int64_t value, int places) {
  if (value < 0) {
    out.push_back('-');
    value = -value;
  }
  std::int64_t scale = 1;
  for (int i = 0; i < places; ++i) {
    scale *= 10;
  }
  AppendPadded(out, value / scale, 0);
  out.push_back('.');
  AppendPadded(out, value % scale, places);
}

void XmlText::Open(std::string_view name, std::string_view attributes) {
  out_.push_back('<');
  out_.append(name);
  out_.append(attributes);
  out_.push_back('>');
}

void XmlText::Close(std::string_view name) {
  out_.append("</");
  out_.append(name);
  out_.push_back('>');
}

void XmlText::Leaf(std::string_view name, std::string_view text) {
  Open(name);
  Escaped(text);
  Close(name);
}

void XmlText::Integer(std::string_view name, std::int64_t value, int width) {
  Open(name);
  AppendPadded(out_, value, width);
  Close(name);
}

void XmlText::Decimal(std::string_view name, std::int64_t value, int places) {
  Open(name);
  AppendDecimal(out_, value, places);
  Close(name);
}

void XmlText::Escaped(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out_.append("&amp;");
        break;
      case '<':
        out_.append("&lt;");
        break;
      case '>':
        out_.append("&gt;");
        break;
      default:
        out_.push_back(c);
    }
  }
}

}  // namespace bench

#include "invoice/element_values.h"

#include <algorithm>

#include "base/error.h"

namespace invoice {

std::string TrimmedText(const xml::XmlElement& element) {
  std::string_view text;
  try {
    text = element.Text();
  } catch (const base::Error&) {
    // A status or key with markup inside is no status or key: it reads as absent.
    return {};
  }
  return std::string(TrimmedBlanks(text));
}

std::string_view TrimmedBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view LocalName(const xml::XmlElement& element) {
  const std::string_view name = element.QualifiedName();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace invoice

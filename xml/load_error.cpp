#include "xml/load_error.h"

#include <algorithm>

#include "base/utf8.h"
#include "xml/encoding.h"

namespace xml {
namespace {

constexpr std::size_t kExcerptCharacters = 40;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Compose(std::string_view reason, std::size_t line, std::string_view excerpt) {
  std::string message(reason);
  message += "\r\nLine: ";
  message += std::to_string(line);
  message += "\r\n";
  message += excerpt;
  return message;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::string excerpt;
  for (std::size_t taken = 0; taken < count && !text.empty(); ++taken) {
    const std::size_t length = XmlCharLength(text);
    if (length == 0) {
      excerpt += base::kReplacementCharacter;
      text.remove_prefix(1);
    } else {
      excerpt += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return excerpt;
}

}  // namespace

std::string LoadErrorMessage(std::string_view reason, std::string_view source, std::size_t offset) {
  offset = std::min(offset, source.size());
  // A carriage return ends a line unless a line feed follows it, as XML normalises line ends.
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = source[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string_view text = source.substr(lineStart);
  text = text.substr(0, text.find_first_of("\r\n"));
  if (lineStart == 0 && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return Compose(reason, line, FirstCharacters(text, kExcerptCharacters));
}

std::string LoadErrorMessage(std::string_view reason) {
  return Compose(reason, 0, {});
}

}  // namespace xml

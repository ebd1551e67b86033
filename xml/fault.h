#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml {

// A document that is not well-formed XML: why (a Portuguese sentence with static storage) and the
// offset, in the UTF-8 text being parsed, of the byte where the fault shows.
struct XmlFault {
  std::string_view reason;
  std::size_t offset = 0;
};

// The offset of pointer in text, or fallback when it points elsewhere (a name or value that the
// parser did not leave in the text).
inline std::size_t OffsetIn(std::string_view text, const char* pointer, std::size_t fallback) {
  const auto start = reinterpret_cast<std::uintptr_t>(text.data());
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  return at >= start && at <= start + text.size() ? at - start : fallback;
}

}  // namespace xml

/*
 * Turns text into counts: a suffix comes off first, digits follow, and a list sends each piece
 * between commas through the same parser.
 */
#include "bench/command_line.h"

namespace bench {

std::optional<std::int64_t> ParseCount(std::string_view text) {
  constexpr std::int64_t kLimit = 1'000'000'000'000;
  std::int64_t multiplier = 1;
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
    multiplier = 1'000;
    text.remove_suffix(1);
  } else if (!text.empty() && (text.back() == 'm' || text.back() == 'M')) {
    multiplier = 1'000'000;
    text.remove_suffix(1);
  }
  std::int64_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (c == '_' || c == '.') {
      continue;
    }
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    digits = true;
    // Caps value before the next step's multiplication by ten can overflow.
    if (value > kLimit) {
      return std::nullopt;
    }
  }
  // Dividing the limit keeps the product from overflowing: 2_500k passes as 2500 <= 10^9 and gives
  // 2500000.
  if (!digits || value > kLimit / multiplier) {
    return std::nullopt;
  }
  return value * multiplier;
}

std::optional<std::vector<std::int64_t>> ParseCountList(std::string_view text) {
  std::vector<std::int64_t> counts;
  while (true) {
    const std::size_t comma = text.find(',');
    // With no comma left, substr takes the whole rest; the empty piece after the comma in "5," has
    // no digits and fails.
    const auto count = ParseCount(text.substr(0, comma));
    if (!count) {
      return std::nullopt;
    }
    counts.push_back(*count);
    if (comma == std::string_view::npos) {
      return counts;
    }
    text.remove_prefix(comma + 1);
  }
}

}  // namespace bench

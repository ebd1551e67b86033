#include "sheet/totals/currency.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace sheet {

// The sum must be formed exactly as with a 64-bit-mantissa (x87 80-bit) register, or the
// documented roundings (0.00005 adds 1, not 0) come out differently. GCC and Clang on x86 give
// long double that format; on a platform whose long double is the double format (MSVC, Apple
// arm64) or IEEE quad (Linux aarch64), Add needs the product and the sum emulated in software,
// each rounded to 64 significant bits (the product of a double and 10000 is exact in 128-bit
// integer arithmetic on the scaled significand).
static_assert(std::numeric_limits<long double>::digits == 64,
              "Currency::Add needs long double with a 64-bit mantissa");

namespace {

constexpr long double kCountLimit = 9223372036854775808.0L;  // 2^63, exact in long double
constexpr std::int64_t kCountsPerUnit = 10000;
constexpr std::int64_t kCountsPerCent = 100;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    ++pos;
  }
  return pos - start;
}

}  // namespace

bool Currency::Add(double value) {
  // Both operations round to 64 significant bits; the program never leaves the default
  // round-to-nearest mode, so nearbyint rounds halves to the even neighbour.
  const long double sum =
      static_cast<long double>(value) * static_cast<long double>(kCountsPerUnit) +
      static_cast<long double>(count_);
  const long double rounded = std::nearbyint(sum);
  // Written so that a NaN fails the test too.
  if (!(rounded >= -kCountLimit && rounded < kCountLimit)) {
    return false;
  }
  count_ = static_cast<std::int64_t>(rounded);
  return true;
}

std::int64_t Currency::RoundedCents() const {
  // Division truncates towards zero, so the remainder carries the sign of the count and the
  // rounding below moves away from zero on halves; no step can leave the 64-bit range.
  std::int64_t cents = count_ / kCountsPerCent;
  const std::int64_t rest = count_ % kCountsPerCent;
  if (rest >= kCountsPerCent / 2) {
    ++cents;
  } else if (rest <= -kCountsPerCent / 2) {
    --cents;
  }
  return cents;
}

double Currency::Cents() const {
  return static_cast<double>(RoundedCents()) / 100.0;
}

std::string Currency::Format(char decimalSeparator) const {
  const std::int64_t cents = RoundedCents();
  const std::uint64_t magnitude = cents < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(cents)
                                            : static_cast<std::uint64_t>(cents);
  const std::uint64_t fraction = magnitude % 100;

  std::string text = cents < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += decimalSeparator;
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::optional<double> ParseCellNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view body = text.substr(first, text.find_last_not_of(' ') - first + 1);

  std::size_t pos = 0;
  const bool negative = body[pos] == '-';
  if (body[pos] == '+' || body[pos] == '-') {
    ++pos;
  }
  const std::size_t numberStart = pos;
  std::size_t mantissaDigits = SkipDigits(body, pos);
  bool hasPoint = false;
  if (pos < body.size() && body[pos] == '.') {
    hasPoint = true;
    ++pos;
    mantissaDigits += SkipDigits(body, pos);
  }
  if (mantissaDigits == 0 && !hasPoint) {
    return std::nullopt;
  }
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    ++pos;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
      ++pos;
    }
    if (SkipDigits(body, pos) == 0) {
      return std::nullopt;
    }
  }
  if (pos != body.size()) {
    return std::nullopt;
  }
  // A bare point (".", "-.", ".e5") is a well-formed zero that from_chars would not take.
  if (mantissaDigits == 0) {
    return negative ? -0.0 : 0.0;
  }

  // The form is checked above; from_chars only converts, independent of the process locale.
  double value = 0.0;
  const char* end = body.data() + body.size();
  const auto [stop, error] = std::from_chars(body.data() + numberStart, end, value);
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace sheet

#include "base/decimal_text.h"

#include <charconv>
#include <string>
#include <system_error>

#include "base/ascii.h"

namespace base {
namespace {

// The digits of decimal on both sides of its separator, as one sequence.
class AllDigits {
 public:
  explicit AllDigits(const DecimalText& decimal)
      : integer_(decimal.integerDigits), fraction_(decimal.fractionDigits) {}
  std::size_t Size() const { return integer_.size() + fraction_.size(); }
  char operator[](std::size_t i) const {
    return i < integer_.size() ? integer_[i] : fraction_[i - integer_.size()];
  }
  // The index of the first non-zero digit; Size() when there is none.
  std::size_t FirstNonZero() const {
    std::size_t first = 0;
    while (first < Size() && (*this)[first] == '0') {
      ++first;
    }
    return first;
  }

 private:
  std::string_view integer_;
  std::string_view fraction_;
};

}  // namespace

std::size_t DecimalText::SignificantDigits() const {
  const AllDigits digits(*this);
  const std::size_t first = digits.FirstNonZero();
  std::size_t end = digits.Size();
  while (end > first && digits[end - 1] == '0') {
    --end;
  }
  return end - first;
}

std::size_t DecimalText::DigitsFromFirstNonZero() const {
  const AllDigits digits(*this);
  return digits.Size() - digits.FirstNonZero();
}

std::optional<DecimalText> ScanDecimal(std::string_view text, DecimalSyntax syntax) {
  std::size_t pos = 0;
  auto digits = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
      ++pos;
    }
    return text.substr(start, pos - start);
  };
  DecimalText decimal;
  if (pos < text.size() && (text[pos] == '-' || (syntax.plusSign && text[pos] == '+'))) {
    decimal.negative = text[pos] == '-';
    ++pos;
  }
  decimal.integerDigits = digits();
  if (pos < text.size() && text[pos] == syntax.separator) {
    decimal.hasSeparator = true;
    ++pos;
    decimal.fractionDigits = digits();
  }
  if (decimal.integerDigits.empty() && !decimal.hasSeparator) {
    return std::nullopt;
  }
  if (syntax.exponent && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    const std::size_t start = ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      ++pos;
    }
    if (digits().empty()) {
      return std::nullopt;
    }
    decimal.exponent = text.substr(start, pos - start);
  }
  if (pos != text.size()) {
    return std::nullopt;
  }
  return decimal;
}

std::optional<double> DecimalValue(const DecimalText& decimal) {
  if (decimal.integerDigits.empty() && decimal.fractionDigits.empty()) {
    return decimal.negative ? -0.0 : 0.0;
  }
  // from_chars takes "." whatever the locale, and no "+".
  std::string text;
  text.reserve(decimal.integerDigits.size() + decimal.fractionDigits.size() +
               decimal.exponent.size() + 3);
  if (decimal.negative) {
    text += '-';
  }
  text += decimal.integerDigits;
  if (decimal.hasSeparator) {
    text += '.';
    text += decimal.fractionDigits;
  }
  if (!decimal.exponent.empty()) {
    text += 'e';
    text += decimal.exponent;
  }
  double value = 0.0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace base

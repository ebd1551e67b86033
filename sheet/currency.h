#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

// A fixed-point amount: a signed 64-bit count of ten-thousandths (four implied decimals).
class Currency {
 public:
  constexpr Currency() = default;
  static constexpr Currency FromCount(std::int64_t count) { return Currency(count); }
  constexpr std::int64_t Count() const { return count_; }

  // Adds value: value * 10000 + Count() formed in extended precision, rounded to the nearest
  // integer with halves to even. Returns false and leaves the amount unchanged when the result
  // is not a finite number inside the 64-bit range.
  bool Add(double value);

  // The amount with the pattern "0.00": rounded to two decimals with halves away from zero, no
  // grouping, the given decimal separator, "-" only when the rounded value is below zero.
  std::string Format(char decimalSeparator) const;

  friend constexpr bool operator==(Currency, Currency) = default;

 private:
  constexpr explicit Currency(std::int64_t count) : count_(count) {}
  std::int64_t count_ = 0;
};

// Parses a cell text in the accepted number form (leading and trailing spaces, optional sign,
// digits with an optional "." and fraction, optional exponent) with "." as decimal point,
// independent of the process locale. nullopt when the text is not in that form or the value is
// outside a double's range.
std::optional<double> ParseCellNumber(std::string_view text);

}  // namespace sheet

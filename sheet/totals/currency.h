#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sheet {

// A fixed-point amount: a signed 64-bit count of ten-thousandths (four implied decimals).
class Currency {
 public:
  constexpr Currency() = default;
  static constexpr Currency FromCount(std::int64_t count) { return Currency(count); }
  constexpr std::int64_t Count() const { return count_; }

  // Adds value: value * 10000 + Count() formed exactly, then rounded to the nearest integer with
  // halves to even. Returns false and leaves the amount unchanged when value is not finite or the
  // result lies outside the 64-bit range.
  bool Add(double value);

  // The amount rounded to two decimals with halves away from zero, as the nearest double.
  double Cents() const;

  friend constexpr bool operator==(Currency, Currency) = default;

 private:
  constexpr explicit Currency(std::int64_t count) : count_(count) {}
  std::int64_t RoundedCents() const;
  std::int64_t count_ = 0;
};

// Parses a cell text with "." as decimal point, independent of the process locale. Accepted:
// any spaces (' ' only), an optional "+" or "-", digits with an optional "." and further digits
// where at least one digit or the point is present ("1.", ".5" and a bare "." for zero are
// accepted), an optional "e"/"E" with an optional sign and at least one digit, any spaces.
// nullopt for anything else (empty text, "inf", "nan", hex, tabs) and for a value outside a
// double's range: too large, or non-zero and too small even for a subnormal.
std::optional<double> ParseCellNumber(std::string_view text);

}  // namespace sheet

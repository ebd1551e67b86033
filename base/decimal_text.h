#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace base {

// What a decimal's text may hold besides an optional "-" and ASCII digits.
struct DecimalSyntax {
  // The decimal separator; never a digit, a sign, "e" or "E".
  char separator = '.';
  // Whether a "+" may lead.
  bool plusSign = false;
  // Whether an exponent may follow: "e" or "E", an optional sign, one or more digits.
  bool exponent = false;
};

// A decimal as written, cut into its parts; the views point into the text scanned.
struct DecimalText {
  bool negative = false;
  // The digits before the separator; may be empty.
  std::string_view integerDigits;
  bool hasSeparator = false;
  // The digits after the separator; may be empty.
  std::string_view fractionDigits;
  // The exponent's sign, when written, and digits; empty when there is no exponent.
  std::string_view exponent;

  // How many digits run from the first non-zero one to the last non-zero one; 0 when none is.
  std::size_t SignificantDigits() const;
  // How many digits run from the first non-zero one to the last one written; 0 when none is
  // non-zero.
  std::size_t DigitsFromFirstNonZero() const;
};

// Cuts all of text into a decimal's parts: a sign, digits, the separator and digits, then an
// exponent, as syntax allows them, with at least one digit or the separator before the exponent.
// nullopt for any other text, the empty text included; no blank is skipped.
std::optional<DecimalText> ScanDecimal(std::string_view text, DecimalSyntax syntax);

// The double nearest to decimal, read the same way in every locale; 0 with the decimal's sign
// when it has no digit (a bare separator). nullopt when the value lies beyond a double's range,
// or is not zero and rounds to zero.
std::optional<double> DecimalValue(const DecimalText& decimal);

}  // namespace base

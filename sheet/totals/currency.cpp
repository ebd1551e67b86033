#include "sheet/totals/currency.h"

#include <cmath>
#include <limits>

#include "base/decimal_text.h"

namespace sheet {
namespace {

constexpr std::int64_t kCountsPerCent = 100;
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinCount = std::numeric_limits<std::int64_t>::min();

// 10000 counts make a unit: 625 times 2^4, so that a double times 10000 is an integer of at most
// 63 bits times a power of two.
constexpr std::int64_t kOddFactorPerUnit = 625;
constexpr int kBinaryExponentPerUnit = 4;
// Beyond this magnitude a value times 10000 exceeds 2^64, out of reach of any count.
constexpr double kSurelyOutOfRange = 0x1p52;

// a + b, or false when the sum leaves the 64-bit range.
bool AddChecked(std::int64_t a, std::int64_t b, std::int64_t& sum) {
  if ((b > 0 && a > kMaxCount - b) || (b < 0 && a < kMinCount - b)) {
    return false;
  }
  sum = a + b;
  return true;
}

// count + scaled * 2^shift, 0 <= shift <= 3, exactly, or false when it leaves the 64-bit range.
// scaled is added 2^shift times: the partial sums run from count towards the result, so none of
// them leaves the range unless the result does.
bool AddShiftedLeft(std::int64_t count, std::int64_t scaled, int shift, std::int64_t& sum) {
  sum = count;
  for (int i = 0; i < (1 << shift); ++i) {
    if (!AddChecked(sum, scaled, sum)) {
      return false;
    }
  }
  return true;
}

// count + scaled / 2^shift, shift >= 1, rounded to the nearest integer with halves to even, or
// false when it leaves the 64-bit range.
bool AddShiftedRight(std::int64_t count, std::int64_t scaled, int shift, std::int64_t& sum) {
  if (shift >= 64) {
    // |scaled| < 2^63: the fraction added is below one half, and the count stays.
    sum = count;
    return true;
  }
  // Floor division and its remainder in [0, 2^shift): >> of a negative number rounds down.
  const std::int64_t whole = scaled >> shift;
  const std::uint64_t remainder =
      static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  // A tie goes to the even sum; the parity of a sum is that of its terms' lowest bits.
  const bool odd = ((count ^ whole) & 1) != 0;
  const bool roundsUp = remainder > half || (remainder == half && odd);
  // |whole| <= 2^62, so the addend cannot overflow; the count plus it is the one step that may.
  return AddChecked(count, whole + (roundsUp ? 1 : 0), sum);
}

}  // namespace

bool Currency::Add(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kSurelyOutOfRange) {
    return false;
  }
  if (value == 0.0) {
    return true;
  }
  // value = significand * 2^(exponent - 53) exactly, the significand an integer below 2^53.
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  const auto significand = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  // value * 10000 = scaled * 2^shift exactly.
  const std::int64_t scaled = significand * kOddFactorPerUnit;
  const int shift = exponent - 53 + kBinaryExponentPerUnit;
  std::int64_t sum = 0;
  const bool inRange = shift >= 0 ? AddShiftedLeft(count_, scaled, shift, sum)
                                  : AddShiftedRight(count_, scaled, -shift, sum);
  if (!inRange) {
    return false;
  }
  count_ = sum;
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

std::optional<double> ParseCellNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view body = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const std::optional<base::DecimalText> decimal =
      base::ScanDecimal(body, {.separator = '.', .plusSign = true, .exponent = true});
  if (!decimal) {
    return std::nullopt;
  }
  return base::DecimalValue(*decimal);
}

}  // namespace sheet

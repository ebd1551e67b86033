// The three readers of decimals written as text share one scanner, each with rules of its own: a
// value typed into a cell (either decimal separator), a cell's text summed into a total, and a
// money element of an invoice. One table pins what each of them makes of the same texts.
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "invoice/report_columns.h"
#include "sheet/server/cell_entry.h"
#include "sheet/totals/currency.h"

namespace {

constexpr std::optional<double> kRefused = std::nullopt;

// The number a cell holds once text is typed into it; nullopt when it holds a text or nothing.
std::optional<double> TypedNumber(const std::string& text, char separator) {
  const sheet::CellValue value = sheet::EnterCellText(text, separator);
  if (value.kind != sheet::CellKind::Number) {
    return std::nullopt;
  }
  return value.number;
}

// Equal values with equal signs, so that -0 and 0 differ.
testing::AssertionResult SameOutcome(const char* actualText, const char* expectedText,
                                     std::optional<double> actual, std::optional<double> expected) {
  const bool same =
      actual.has_value() == expected.has_value() &&
      (!actual || (*actual == *expected && std::signbit(*actual) == std::signbit(*expected)));
  if (same) {
    return testing::AssertionSuccess();
  }
  auto show = [](std::optional<double> value) {
    if (!value) {
      return std::string("refused");
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", *value);
    return std::string(buffer);
  };
  return testing::AssertionFailure()
         << actualText << " is " << show(actual) << ", " << expectedText << " " << show(expected);
}

struct DecimalCase {
  std::string text;
  std::optional<double> typedWithComma;
  std::optional<double> typedWithPoint;
  std::optional<double> summed;
  std::optional<double> money;
};

void PrintTo(const DecimalCase& c, std::ostream* out) {
  *out << '"' << c.text.substr(0, 40) << (c.text.size() > 40 ? "...\"" : "\"");
}

class DecimalReaders : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalReaders, EachKeepsItsOwnRules) {
  const DecimalCase& c = GetParam();
  EXPECT_PRED_FORMAT2(SameOutcome, TypedNumber(c.text, ','), c.typedWithComma);
  EXPECT_PRED_FORMAT2(SameOutcome, TypedNumber(c.text, '.'), c.typedWithPoint);
  EXPECT_PRED_FORMAT2(SameOutcome, sheet::ParseCellNumber(c.text), c.summed);
  EXPECT_PRED_FORMAT2(SameOutcome, invoice::MoneyValue(c.text), c.money);
}

const std::string k400Zeros(400, '0');
// 5e-309: below the smallest normal double, above the smallest subnormal.
const std::string kSubnormal = "0." + std::string(308, '0') + "5";

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalReaders,
    testing::Values(
        // Plain numbers.
        DecimalCase{"0", 0.0, 0.0, 0.0, 0.0}, DecimalCase{"15", 15.0, 15.0, 15.0, 15.0},
        DecimalCase{"-15", -15.0, -15.0, -15.0, -15.0}, DecimalCase{"1.5", kRefused, 1.5, 1.5, 1.5},
        DecimalCase{"1,5", 1.5, kRefused, kRefused, kRefused},
        DecimalCase{"-1.25", kRefused, -1.25, -1.25, -1.25},
        DecimalCase{"-1,25", -1.25, kRefused, kRefused, kRefused},
        // Zeros and their signs.
        DecimalCase{"-0", 0.0, 0.0, -0.0, -0.0}, DecimalCase{"+0", kRefused, kRefused, 0.0, 0.0},
        DecimalCase{"0.00", kRefused, 0.0, 0.0, 0.0},
        DecimalCase{"0,00", 0.0, kRefused, kRefused, kRefused},
        DecimalCase{"-0.0", kRefused, 0.0, -0.0, -0.0},
        // Signs.
        DecimalCase{"+5", kRefused, kRefused, 5.0, 5.0},
        DecimalCase{"+2.", kRefused, kRefused, 2.0, 2.0},
        DecimalCase{"-", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"+", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"--1", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"+-1", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1-", kRefused, kRefused, kRefused, kRefused},
        // Leading zeros.
        DecimalCase{"00", kRefused, kRefused, 0.0, 0.0},
        DecimalCase{"01", kRefused, kRefused, 1.0, 1.0},
        DecimalCase{"-01", kRefused, kRefused, -1.0, -1.0},
        DecimalCase{"0001.50", kRefused, kRefused, 1.5, 1.5},
        // A separator without digits on one side, or alone.
        DecimalCase{".5", kRefused, kRefused, 0.5, 0.5},
        DecimalCase{",5", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"-.5", kRefused, kRefused, -0.5, -0.5},
        DecimalCase{"1.", kRefused, kRefused, 1.0, 1.0},
        DecimalCase{"5,", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{".", kRefused, kRefused, 0.0, kRefused},
        DecimalCase{"-.", kRefused, kRefused, -0.0, kRefused},
        DecimalCase{",", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1.2.3", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1.234,56", kRefused, kRefused, kRefused, kRefused},
        // Exponents.
        DecimalCase{"1e3", kRefused, kRefused, 1000.0, kRefused},
        DecimalCase{"1E+3", kRefused, kRefused, 1000.0, kRefused},
        DecimalCase{"2.5e-2", kRefused, kRefused, 0.025, kRefused},
        DecimalCase{".e5", kRefused, kRefused, 0.0, kRefused},
        DecimalCase{"-.E-5", kRefused, kRefused, -0.0, kRefused},
        DecimalCase{"e5", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1e", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1e+", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"1e5.5", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"0e99999999999999999999", kRefused, kRefused, 0.0, kRefused},
        // Blanks around and inside.
        DecimalCase{" 7 ", kRefused, kRefused, 7.0, 7.0},
        DecimalCase{"   ", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{" 749.2\n", kRefused, kRefused, kRefused, 749.2},
        DecimalCase{"\t1", kRefused, kRefused, kRefused, 1.0},
        DecimalCase{"1 000", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"", kRefused, kRefused, kRefused, kRefused},
        // Significant digits: 15 at most for a typed number and for money, counted differently.
        DecimalCase{"123456789012345", 123456789012345.0, 123456789012345.0, 123456789012345.0,
                    123456789012345.0},
        DecimalCase{"1234567890123456", kRefused, kRefused, 1234567890123456.0, kRefused},
        DecimalCase{"1000000000000000", 1e15, 1e15, 1e15, kRefused},
        DecimalCase{"100000000000000000000", 1e20, 1e20, 1e20, kRefused},
        DecimalCase{"12345678901234.567", kRefused, kRefused, 12345678901234.567, kRefused},
        DecimalCase{"0.000000000000001", kRefused, 1e-15, 1e-15, 1e-15},
        DecimalCase{"0.031250000000000000000000000000000000000001", kRefused, kRefused, 0.03125,
                    kRefused},
        // Beyond a double's range, or below its normal numbers.
        DecimalCase{"1" + k400Zeros, kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"0." + k400Zeros + "1", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{kSubnormal, kRefused, kRefused, 5e-309, 5e-309},
        DecimalCase{"1.7976931348623157e308", kRefused, kRefused, 1.7976931348623157e308, kRefused},
        DecimalCase{"1e309", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"4.9e-324", kRefused, kRefused, 4.9e-324, kRefused},
        DecimalCase{"2e-324", kRefused, kRefused, kRefused, kRefused},
        // Other notations.
        DecimalCase{"inf", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"nan", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"0x10", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"R$ 1", kRefused, kRefused, kRefused, kRefused},
        DecimalCase{"１", kRefused, kRefused, kRefused, kRefused}));

}  // namespace

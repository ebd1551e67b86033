#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "sheet/totals/currency.h"

namespace {

using sheet::ParseCellNumber;

TEST(ParseCellNumber, AcceptsTheNumberForm) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"10", 10.0},
      {"5.5", 5.5},
      {"-1.25", -1.25},
      {"+1.25", 1.25},
      {"   7   ", 7.0},
      {"0001.50", 1.5},
      {"1.", 1.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {".", 0.0},  // the point alone is a well-formed zero
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-2", 0.025},
      {"1.e2", 100.0},
      {".5E1", 5.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"-1.7976931348623157e308", -1.7976931348623157e308},
      {"4.9e-324", 4.9e-324},  // the smallest subnormal still parses
      {"0e99999999999999999999", 0.0},
      {"0.031250000000000000000000000000000000000001", 0.03125},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = ParseCellNumber(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
  }
}

TEST(ParseCellNumber, RefusesEverythingElse) {
  const std::string cases[] = {"",
                               "   ",
                               "+",
                               "-",
                               "+-1",
                               "--1",
                               "1-",
                               "e5",
                               "1e",
                               "1e+",
                               "1e5.5",
                               "1.2.3",
                               "1.234.56",
                               "1,5",
                               "1 000",
                               "\t1",
                               "1\t",
                               "1\n",
                               "inf",
                               "-inf",
                               "nan",
                               "infinity",
                               "0x10",
                               "0x1p3",
                               "1f",
                               "R$ 1",
                               "1e309",
                               "-1e309",
                               "1e99999999999999999999",
                               "2e-324",
                               "1e-99999999999999999999",
                               "1.7976931348623159e308"};
  for (const std::string& text : cases) {
    EXPECT_EQ(ParseCellNumber(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(ParseCellNumber, IgnoresTheProcessLocale) {
  // Skipped where no comma locale is installed; the point must still be the separator there.
  if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "Portuguese_Brazil.1252") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  const std::optional<double> point = ParseCellNumber("1.5");
  const std::optional<double> comma = ParseCellNumber("1,5");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(point, 1.5);
  EXPECT_EQ(comma, std::nullopt);
}

}  // namespace

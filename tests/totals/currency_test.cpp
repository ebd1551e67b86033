#include "sheet/totals/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using sheet::Currency;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// value * 10000 + the count, formed exactly, is rounded to an integer with halves to even.
TEST(CurrencyAdd, RoundsEachAdditionToTheNearestTenThousandth) {
  struct Case {
    std::vector<double> values;
    std::int64_t expectedCount;
  };
  const Case cases[] = {
      {{0.03125}, 312},           // 312.5 goes down to the even 312
      {{0.03125, 0.03125}, 624},  // 312 + 312.5 goes down to 624
      {{0.09375}, 938},           // 937.5 goes up to the even 938
      {{0.00005}, 1},             // just above a half exactly, exactly 0.5 in double
      {{-0.03125}, -312},
      {{-0.09375}, -938},
      {{10.0, 5.5}, 155000},
      {{1.5, 2.25}, 37500},
      {{0.1, 0.2, 0.3}, 6000},  // four-decimal values add exactly
      {{1234.5678, -1234.5678}, 0},
      {{922337203685477.0}, 9223372036854770000},
  };
  for (const Case& c : cases) {
    Currency sum;
    for (double value : c.values) {
      ASSERT_TRUE(sum.Add(value)) << value;
    }
    EXPECT_EQ(sum.Count(), c.expectedCount) << testing::PrintToString(c.values);
  }
}

TEST(CurrencyAdd, RefusesResultsOutsideTheRangeAndKeepsTheAmount) {
  struct Case {
    std::int64_t start;
    double value;
    bool accepted;
    std::int64_t expectedCount;
  };
  const Case cases[] = {
      {kMax - 1, 0.0001, true, kMax},
      {kMax, 0.0001, false, kMax},
      {kMax - 1, 0.0002, false, kMax - 1},
      {kMin + 1, -0.0001, true, kMin},
      {kMin, -0.0001, false, kMin},
      {0, 1e300, false, 0},
      {5, -1e300, false, 5},
      {5, std::numeric_limits<double>::infinity(), false, 5},
      {5, std::nan(""), false, 5},
  };
  for (const Case& c : cases) {
    Currency amount = Currency::FromCount(c.start);
    EXPECT_EQ(amount.Add(c.value), c.accepted) << c.start << " + " << c.value;
    EXPECT_EQ(amount.Count(), c.expectedCount) << c.start << " + " << c.value;
  }
}

TEST(CurrencyCents, RoundsToCentsHalvesAwayFromZero) {
  struct Case {
    std::int64_t count;
    double expected;
  };
  const Case cases[] = {
      {12350, 1.24},
      {-12350, -1.24},
      {0, 0.0},
      {12345675000, 1234567.50},
      {12345, 1.23},
      {12349, 1.23},
      {155000, 15.50},
      {50, 0.01},
      {-50, -0.01},
      {49, 0.0},
      {-49, 0.0},  // rounds to zero: no sign
      {-1, 0.0},
      {999950, 100.00},  // the carry reaches the units
      {kMax, 922337203685477.58},
      {kMin, -922337203685477.58},
  };
  for (const Case& c : cases) {
    const double cents = Currency::FromCount(c.count).Cents();
    EXPECT_EQ(cents, c.expected) << c.count;
    EXPECT_EQ(std::signbit(cents), std::signbit(c.expected)) << c.count;
  }
}

}  // namespace

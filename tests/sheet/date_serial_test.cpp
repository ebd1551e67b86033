#include "sheet/server/date_serial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace sheet {

// Found by argument lookup, so that failures show dates as the cells do.
void PrintTo(const DateTime& value, std::ostream* out) {
  *out << DateTimeText(value);
}

namespace {

struct SerialCase {
  DateTime value;
  double serial;
};

TEST(DateSerial, CountsDaysAsTheFileFormatDoes) {
  const SerialCase cases[] = {
      {{1900, 1, 1}, 1},
      {{1900, 2, 28}, 59},
      {{1900, 3, 1}, 61},  // after the format's 1900-02-29
      {{1970, 1, 1}, 25569},
      {{2000, 2, 29}, 36585},
      {{2024, 3, 5, 9, 7, 0}, 45356 + (9 * 3600 + 7 * 60) / 86400.0},
      {{2024, 12, 31, 12, 0, 0}, 45657.5},
      {{9999, 12, 31, 23, 59, 59}, 2958466 - 1 / 86400.0},
  };
  for (const SerialCase& c : cases) {
    const std::optional<double> serial = DateSerial(c.value);
    ASSERT_TRUE(serial) << DateTimeText(c.value);
    EXPECT_NEAR(*serial, c.serial, 1e-9) << DateTimeText(c.value);
    EXPECT_EQ(DateTimeOfSerial(c.serial), c.value) << c.serial;
  }
}

TEST(DateSerial, RefusesDatesAndTimesThatDoNotExist) {
  const DateTime invalid[] = {
      {1899, 12, 31},         {10000, 1, 1},          {2023, 2, 29},
      {1900, 2, 29},          {2100, 2, 29},          {2024, 4, 31},
      {2024, 0, 10},          {2024, 13, 10},         {2024, 1, 0},
      {2024, 1, 32},          {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
      {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0}, {2024, 1, 1, 0, -1, 0},
      {2024, 1, 1, 0, 0, -1},
  };
  for (const DateTime& value : invalid) {
    EXPECT_FALSE(DateSerial(value)) << DateTimeText(value);
  }
}

TEST(DateSerial, EveryDayAndTimeComesBackFromItsSerial) {
  for (int year = 1900; year <= 9999; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 15, 28}) {
        const DateTime value{year, month, day, (year + day) % 24, month * 4 + 11, day * 2 + 1};
        const std::optional<double> serial = DateSerial(value);
        ASSERT_TRUE(serial) << DateTimeText(value);
        EXPECT_EQ(DateTimeOfSerial(*serial), value) << *serial;
      }
    }
  }
}

TEST(DateSerial, ReadsSerialsToTheNearestSecondWithinTheFormatsDates) {
  EXPECT_EQ(DateTimeOfSerial(60), (DateTime{1900, 2, 29}));
  EXPECT_EQ(DateTimeOfSerial(45356.9999999), (DateTime{2024, 3, 6}));
  EXPECT_EQ(DateTimeOfSerial(45356 + 0.4 / 86400), (DateTime{2024, 3, 5}));
  for (double outside : {0.0, 0.999, -1.0, 2958466.0, 1e300, std::nan(""),
                         std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(DateTimeOfSerial(outside)) << outside;
  }
  EXPECT_FALSE(DateTimeOfSerial(2958466 - 0.1 / 86400)) << "rounds to 10000-01-01";
}

TEST(DateSerial, WritesDayMonthYearAndTimeWithLeadingZeros) {
  EXPECT_EQ(DateTimeText({2024, 3, 5, 9, 7, 0}), "05/03/2024 09:07:00");
  EXPECT_EQ(DateTimeText({1900, 12, 31, 23, 59, 59}), "31/12/1900 23:59:59");
}

}  // namespace
}  // namespace sheet

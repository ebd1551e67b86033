#include "sheet/server/date_serial.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sheet {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;
constexpr std::int64_t kSecondsPerDay = 86400;
// The serial of 1900-02-29, the day the format counts but the calendar never had.
constexpr std::int64_t kMissingLeapDay = 60;
// The serial of 10000-01-01, the first day past the format's dates.
constexpr std::int64_t kEndSerial = 2958466;
// Days from 1899-12-30 to 1970-01-01: from 1900-03-01 on, a serial counts days since 1899-12-30.
constexpr std::int64_t kSerialOfUnixEpoch = 25569;

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar (negative before it).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The date that lies days after 1970-01-01.
DateTime CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  DateTime date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

}  // namespace

std::optional<double> DateSerial(const DateTime& value) {
  if (value.year < kFirstYear || value.year > kLastYear || value.month < 1 || value.month > 12 ||
      value.day < 1 || value.day > DaysInMonth(value.year, value.month) || value.hour < 0 ||
      value.hour > 23 || value.minute < 0 || value.minute > 59 || value.second < 0 ||
      value.second > 59) {
    return std::nullopt;
  }
  std::int64_t days = DaysFromCivil(value.year, value.month, value.day) + kSerialOfUnixEpoch;
  if (days <= kMissingLeapDay) {
    --days;  // before 1900-03-01 the count runs one day behind
  }
  const std::int64_t seconds = value.hour * 3600 + value.minute * 60 + value.second;
  return static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

std::optional<DateTime> DateTimeOfSerial(double serial) {
  if (!(serial >= 1.0 && serial < static_cast<double>(kEndSerial))) {
    return std::nullopt;
  }
  const auto total = static_cast<std::int64_t>(std::llround(serial * kSecondsPerDay));
  const std::int64_t days = total / kSecondsPerDay;
  if (days >= kEndSerial) {
    return std::nullopt;
  }
  DateTime value;
  if (days == kMissingLeapDay) {
    value = {kFirstYear, 2, 29};
  } else {
    value = CivilFromDays(days - kSerialOfUnixEpoch + (days < kMissingLeapDay ? 1 : 0));
  }
  const std::int64_t seconds = total % kSecondsPerDay;
  value.hour = static_cast<int>(seconds / 3600);
  value.minute = static_cast<int>(seconds / 60 % 60);
  value.second = static_cast<int>(seconds % 60);
  return value;
}

std::string DateTimeText(const DateTime& value) {
  char text[80];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", value.day, value.month,
                value.year, value.hour, value.minute, value.second);
  return text;
}

}  // namespace sheet

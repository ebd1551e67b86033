#pragma once

namespace sheet {

// A calendar date and a time of day exactly as written: no time zone is attached, and none is
// applied (an invoice's "2024-03-05T09:07:00-03:00" is 2024, 3, 5, 9, 7, 0).
struct DateTime {
  int year = 1900;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace sheet

#pragma once

#include <optional>
#include <string>

#include "sheet/date_time.h"

namespace sheet {

// The file's serial date of value: days counted so that 1900-01-01 is 1 and 1900-03-01 is 61
// (the format keeps a 1900-02-29 that never was, as 60), the time of day as the fraction.
// nullopt when value is no real date and time (month 13, 31 April, 29 February of a common
// year, 24:00, a second 60) or its year lies outside 1900 to 9999.
std::optional<double> DateSerial(const DateTime& value);

// The date and time a serial date stands for, to the nearest second; nullopt for a serial below
// 1 (1900-01-01 00:00:00) or from 2958466 (10000-01-01) on, or not finite. 60 gives 1900-02-29.
std::optional<DateTime> DateTimeOfSerial(double serial);

// value as "dd/mm/yyyy hh:mm:ss", with leading zeros.
std::string DateTimeText(const DateTime& value);

}  // namespace sheet

#pragma once

#include <cstdint>

namespace sheet {

// How a number cell shows; the stored value is the same whatever the format, and the separators
// shown are the reader's (749.2 shows as 749,20 where the decimal separator is a comma):
//  - General: the shortest form;
//  - TwoDecimals: "0.00", money as the report has always shown it;
//  - ThousandsTwoDecimals: "#,##0.00", money with a thousands separator (1.234,50);
//  - DateTime: "dd/mm/yyyy hh:mm", the number being a count of days (the file's serial date,
//    1 being 1900-01-01), as Worksheet::SetCellDateTime writes it.
enum class NumberFormat : std::uint8_t { General, TwoDecimals, ThousandsTwoDecimals, DateTime };

}  // namespace sheet

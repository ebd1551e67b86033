#pragma once

#include <cstdint>

namespace sheet {

// How a number cell shows: the general form, or always two decimals (money: 749.2 shows as
// 749,20 where the decimal separator is a comma). The stored value is the same either way.
enum class NumberFormat : std::uint8_t { General, TwoDecimals };

}  // namespace sheet

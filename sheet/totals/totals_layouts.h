#pragma once

#include <span>
#include <string_view>

#include "sheet/totals/column_accumulators.h"
#include "sheet/totals/currency.h"

namespace sheet {

// One summed money column of a layout: the column, the accumulator that holds its sum and the
// label written above its total.
struct SummedColumn {
  int column;
  Currency ColumnTotals::*accumulator;
  std::string_view label;
};

// The analytic layout's summed columns, 10 to 29 in ascending order.
std::span<const SummedColumn> AnalyticSummedColumns();

// The synthetic layout's summed columns, 10 to 23 in ascending order.
std::span<const SummedColumn> SyntheticSummedColumns();

}  // namespace sheet

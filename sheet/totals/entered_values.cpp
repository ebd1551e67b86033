#include "sheet/totals/entered_values.h"

#include <algorithm>
#include <limits>
#include <string>

#include "sheet/report_layout.h"
#include "sheet/totals/currency.h"

namespace sheet {

void EnteredValues::Clear() {
  columns_ = 0;
  values_.clear();
}

void EnteredValues::AddRow(std::span<const double> values) {
  if (values_.empty()) {
    columns_ = values.size();
  }
  values_.insert(values_.end(), values.begin(), values.end());
}

void EnteredValues::RemoveRows(const std::vector<int>& rows) {
  if (columns_ == 0 || rows.empty()) {
    return;
  }
  // One pass that moves each kept row up over the removed ones, as the worksheet does.
  const std::size_t total = Rows();
  std::size_t kept = 0;
  std::size_t next = 0;
  for (std::size_t row = 0; row < total; ++row) {
    while (next < rows.size() && rows[next] < kFirstDataRow + static_cast<int>(row)) {
      ++next;
    }
    if (next < rows.size() && rows[next] == kFirstDataRow + static_cast<int>(row)) {
      continue;
    }
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(row * columns_), columns_,
                values_.begin() + static_cast<std::ptrdiff_t>(kept * columns_));
    ++kept;
  }
  values_.resize(kept * columns_);
}

double CellReading(std::string_view text) {
  if (text.empty()) {
    return 0.0;
  }
  std::string withPoints(text);
  std::replace(withPoints.begin(), withPoints.end(), ',', '.');
  return ParseCellNumber(withPoints).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace sheet

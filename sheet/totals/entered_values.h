#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sheet {

// The summed columns' values of the data rows, taken as each row is entered so that the totals
// need not read every cell back; rows go in order from the first data row.
class EnteredValues {
 public:
  // Forgets every row.
  void Clear();

  // Appends the next data row: one value per summed column, in the columns' order, as
  // CellReading gives it. The first row after Clear sets the width; a later row of another width
  // is a programming error and is not checked.
  void AddRow(std::span<const double> values);

  // Removes the listed worksheet rows (ascending, without repeats, from the first data row); rows
  // that were never entered are ignored.
  void RemoveRows(const std::vector<int>& rows);

  // The rows entered and not removed.
  std::size_t Rows() const { return columns_ == 0 ? 0 : values_.size() / columns_; }

  // The value of the index-th summed column in the row-th entered row (0-based).
  double At(std::size_t row, std::size_t index) const { return values_[row * columns_ + index]; }

 private:
  std::size_t columns_ = 0;
  // In blocks, so that growing to a hundred thousand rows never copies the rows entered nor
  // touches memory twice while the run's thread enters rows beside the workers.
  std::deque<double> values_;
};

// The value that the totals add for a cell whose text, as the worksheet returns it, is text: 0
// for "", the number that the text with every "," read as "." states, and NaN (added never,
// reported instead) for a text that states none.
double CellReading(std::string_view text);

}  // namespace sheet

#pragma once

#include <optional>
#include <vector>

namespace sheet {

// The widths given to a worksheet's columns, in characters of the default font. Columns are
// 1-based and inside the sheet's limits; the caller checks them and the widths.
class ColumnWidths {
 public:
  // Gives a column its width.
  void Set(int column, double width) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (index >= widths_.size()) {
      widths_.resize(index + 1, kDefault);
    }
    widths_[index] = width;
  }
  // The width given to a column, or nullopt when it keeps the default width.
  std::optional<double> Get(int column) const {
    const auto index = static_cast<std::size_t>(column - 1);
    if (index >= widths_.size() || widths_[index] == kDefault) {
      return std::nullopt;
    }
    return widths_[index];
  }
  // The last column that was given a width; 0 when none was.
  int LastSetColumn() const { return static_cast<int>(widths_.size()); }
  // Every column back to the default width, releasing the memory.
  void Clear() { widths_ = {}; }

 private:
  // Widths are never negative, so a negative value marks a column left at the default.
  static constexpr double kDefault = -1.0;
  std::vector<double> widths_;
};

}  // namespace sheet

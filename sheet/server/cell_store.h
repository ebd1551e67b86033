#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sheet/server/cell_entry.h"
#include "sheet/server/text_arena.h"

namespace sheet {

// The cells of one worksheet, kept compactly: each row is a vector of 16-byte cells, short texts
// live inside the cell and longer ones in a shared arena. Rows and columns are 1-based and must
// lie inside the sheet's limits; the caller checks them. Setting or reading a cell is O(1).
class CellStore {
 public:
  // Puts value into the cell at row, column; an Empty value clears it. A cell that already holds
  // the value is left alone, and a text reuses the room of the text the cell held before when it
  // fits, so rewriting cells does not grow the store. value.text must not view into this store.
  void Set(int row, int column, const CellValue& value);
  // Removes the listed rows (ascending, without repeats, each from 1) and moves the rows below
  // up, in one pass; rows past RowCount() are ignored.
  void RemoveRows(const std::vector<int>& rows);
  // The cell's value; Empty for a cell never written. The text lives until the next Set or Clear.
  CellValue Get(int row, int column) const;
  // The first and last column that hold a value, or nullopt when no cell holds one. O(1)
  // amortised: only clearing the last cell of an outermost column costs a pass over the columns.
  std::optional<std::pair<int, int>> UsedColumns() const;
  // The rows that have storage: every cell below reads Empty. 0 for an empty store.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The columns that have storage in a row from 1 to RowCount(): every cell to the right reads
  // Empty.
  int RowWidth(int row) const { return static_cast<int>(rows_[RowIndex(row)].size()); }
  // Bytes held for texts that do not fit inside their cell.
  std::size_t TextBytesHeld() const { return texts_.BytesHeld(); }
  // Empties the store and releases its memory.
  void Clear();

 private:
  // A cell in 16 bytes: the payload holds a double, an inline text with its length in the last
  // byte, or an arena slot and the text's length; the tag tells which, and the cell's kind.
  struct Cell {
    std::array<char, 15> payload{};
    std::uint8_t tag = 0;
  };
  static_assert(sizeof(Cell) == 16);

  static std::size_t RowIndex(int row) { return static_cast<std::size_t>(row - 1); }
  static std::size_t ColumnIndex(int column) { return static_cast<std::size_t>(column - 1); }

  CellValue Read(const Cell& cell) const;
  void Write(Cell& cell, const CellValue& value);
  void CountFilled(int column);
  void CountCleared(int column);

  std::vector<std::vector<Cell>> rows_;
  // New rows reserve the widest row seen, so a sheet of equal rows allocates each row once.
  std::size_t widestRow_ = 0;
  TextArena texts_;

  // Cells holding a value, in all and per column, for the used range.
  std::size_t filledCells_ = 0;
  std::vector<std::uint32_t> filledPerColumn_;
  mutable int firstUsedColumn_ = 0;
  mutable int lastUsedColumn_ = 0;
  mutable bool usedColumnsStale_ = false;
};

}  // namespace sheet

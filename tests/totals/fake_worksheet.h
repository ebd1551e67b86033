#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "sheet/server.h"

namespace totals_test {

// A worksheet of text cells that records every read and write, and can fail one read; it keeps
// the row, pane, filter and print settings it is given as they are.
class FakeWorksheet : public sheet::Worksheet {
 public:
  struct Cell {
    int row;
    int column;
    friend auto operator<=>(const Cell&, const Cell&) = default;
  };
  struct Write {
    int row;
    int column;
    std::string text;
    friend bool operator==(const Write&, const Write&) = default;
  };

  std::map<Cell, std::string> cells;
  std::vector<Cell> reads;
  std::vector<Write> writes;
  std::optional<Cell> failingRead;
  // The cells written as numbers, and the decimal separator they show with.
  std::set<Cell> numberCells;
  char separator = ',';
  std::set<int> boldRows;
  std::pair<int, int> frozenPanes{0, 0};         // rows, columns
  std::optional<std::array<int, 4>> autoFilter;  // first row, first column, last row, last column
  sheet::PageSetup pageSetup;

  std::optional<int> UsedRangeColumnCount() override { return std::nullopt; }
  void SetColumnWidth(int, double) override {}
  void SetColumnWidth(std::string_view, double) override {}
  void SetCellsHorizontalAlignment(int) override {}

  void SetCell(int row, int column, std::string_view text) override {
    writes.push_back({row, column, std::string(text)});
    cells[{row, column}] = std::string(text);
  }

  // Recorded as the text the cell shows: two decimals for either money format (without a
  // thousands separator), or the shortest form.
  void SetCellNumber(int row, int column, double value, sheet::NumberFormat format) override {
    const bool money = format == sheet::NumberFormat::TwoDecimals ||
                       format == sheet::NumberFormat::ThousandsTwoDecimals;
    char shown[64];
    std::snprintf(shown, sizeof shown, money ? "%.2f" : "%g", value);
    std::string text(shown);
    std::replace(text.begin(), text.end(), '.', separator);
    SetCell(row, column, text);
    numberCells.insert({row, column});
  }

  void SetCellText(int row, int column, std::string_view text) override {
    SetCell(row, column, text);
  }

  // Recorded as the text the cell shows.
  void SetCellDateTime(int row, int column, const sheet::DateTime& value) override {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%02d/%02d/%04d %02d:%02d", value.day, value.month,
                  value.year, value.hour, value.minute);
    SetCell(row, column, shown);
  }

  // Moves every cell below a deleted row up, as the built-in server does.
  void DeleteRows(const std::vector<int>& rows) override {
    std::map<Cell, std::string> moved;
    for (const auto& [place, text] : cells) {
      const auto below = std::lower_bound(rows.begin(), rows.end(), place.row);
      if (below == rows.end() || *below != place.row) {
        moved[{place.row - static_cast<int>(below - rows.begin()), place.column}] = text;
      }
    }
    cells = std::move(moved);
  }

  void SetRowBold(int row, bool bold) override {
    if (bold) {
      boldRows.insert(row);
    } else {
      boldRows.erase(row);
    }
  }
  void FreezePanes(int rows, int columns) override { frozenPanes = {rows, columns}; }
  void SetAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) override {
    autoFilter = std::array<int, 4>{firstRow, firstColumn, lastRow, lastColumn};
  }
  void SetPageSetup(const sheet::PageSetup& setup) override { pageSetup = setup; }

  std::string CellText(int row, int column) override {
    reads.push_back({row, column});
    if (failingRead && failingRead->row == row && failingRead->column == column) {
      throw base::Error("Falha ao ler a célula");
    }
    const auto found = cells.find({row, column});
    return found == cells.end() ? std::string() : found->second;
  }

  // The writes made to one row, in the order they were made.
  std::vector<Write> WritesToRow(int row) const {
    std::vector<Write> result;
    for (const Write& write : writes) {
      if (write.row == row) {
        result.push_back(write);
      }
    }
    return result;
  }
};

}  // namespace totals_test

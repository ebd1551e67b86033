#include "sheet/server/cell_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sheet {
namespace {

// Tag bits: the kind in the low two, then where a text lives.
constexpr std::uint8_t kKindMask = 0x03;
constexpr std::uint8_t kInlineText = 0x04;
constexpr std::uint8_t kArenaSlot = 0x08;
// A number's format, NumberFormat's value in two bits.
constexpr int kFormatShift = 4;
constexpr std::uint8_t kFormatMask = 0x30;
static_assert(static_cast<int>(NumberFormat::DateTime) << kFormatShift <= kFormatMask);

// An inline text fills the payload but its last byte, which holds its length.
constexpr std::size_t kInlineCapacity = 14;
constexpr std::size_t kLengthOffset = sizeof(std::uint64_t);

}  // namespace

CellValue CellStore::Read(const Cell& cell) const {
  CellValue value;
  value.kind = static_cast<CellKind>(cell.tag & kKindMask);
  if (value.kind == CellKind::Number) {
    std::memcpy(&value.number, cell.payload.data(), sizeof value.number);
    value.format = static_cast<NumberFormat>((cell.tag & kFormatMask) >> kFormatShift);
  } else if (value.kind != CellKind::Empty) {
    if ((cell.tag & kInlineText) != 0) {
      value.text = {cell.payload.data(), static_cast<std::uint8_t>(cell.payload[kInlineCapacity])};
    } else {
      std::uint64_t slot = 0;
      std::uint32_t length = 0;
      std::memcpy(&slot, cell.payload.data(), sizeof slot);
      std::memcpy(&length, cell.payload.data() + kLengthOffset, sizeof length);
      value.text = texts_.Text(slot, length);
    }
  }
  return value;
}

void CellStore::Write(Cell& cell, const CellValue& value) {
  const auto kind = static_cast<std::uint8_t>(value.kind);
  const bool hadSlot = (cell.tag & kArenaSlot) != 0;
  switch (value.kind) {
    case CellKind::Empty:
      // A cleared cell keeps its slot, so that text written again later goes back into it.
      cell.tag = hadSlot ? kArenaSlot : 0;
      return;
    case CellKind::Number:
      std::memcpy(cell.payload.data(), &value.number, sizeof value.number);
      cell.tag = static_cast<std::uint8_t>(kind | static_cast<int>(value.format) << kFormatShift);
      return;
    case CellKind::Text:
    case CellKind::QuotedText:
      break;
  }
  const std::string_view text = value.text;
  if (text.size() <= kInlineCapacity) {
    if (!text.empty()) {
      std::memcpy(cell.payload.data(), text.data(), text.size());
    }
    cell.payload[kInlineCapacity] = static_cast<char>(text.size());
    cell.tag = kind | kInlineText;
    return;
  }
  std::uint64_t slot = 0;
  if (hadSlot) {
    std::memcpy(&slot, cell.payload.data(), sizeof slot);
  }
  if (hadSlot && texts_.Capacity(slot) >= text.size()) {
    texts_.Overwrite(slot, text);
  } else {
    slot = texts_.Add(text);
  }
  const auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(cell.payload.data(), &slot, sizeof slot);
  std::memcpy(cell.payload.data() + kLengthOffset, &length, sizeof length);
  cell.tag = kind | kArenaSlot;
}

void CellStore::Set(int row, int column, const CellValue& value) {
  const std::size_t r = RowIndex(row);
  const std::size_t c = ColumnIndex(column);
  const bool clearing = value.kind == CellKind::Empty;
  if (clearing && (r >= rows_.size() || c >= rows_[r].size())) {
    return;
  }
  if (r >= rows_.size()) {
    rows_.resize(r + 1);
  }
  std::vector<Cell>& cells = rows_[r];
  if (c >= cells.size()) {
    widestRow_ = std::max(widestRow_, c + 1);
    if (cells.capacity() == 0) {
      cells.reserve(widestRow_);
    }
    cells.resize(c + 1);
  }
  Cell& cell = cells[c];
  const CellValue old = Read(cell);
  if (old.kind == value.kind && old.number == value.number && old.text == value.text &&
      old.format == value.format) {
    return;
  }
  Write(cell, value);
  if (old.kind == CellKind::Empty) {
    CountFilled(column);
  } else if (clearing) {
    CountCleared(column);
  }
}

void CellStore::RemoveRows(const std::vector<int>& rows) {
  std::size_t kept = 0;
  std::size_t next = 0;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (next < rows.size() && RowIndex(rows[next]) == r) {
      ++next;
      for (std::size_t c = 0; c < rows_[r].size(); ++c) {
        // The arena keeps the texts of removed rows until Clear: removal is rare and cheap so.
        if (static_cast<CellKind>(rows_[r][c].tag & kKindMask) != CellKind::Empty) {
          CountCleared(static_cast<int>(c) + 1);
        }
      }
      continue;
    }
    if (kept != r) {
      rows_[kept] = std::move(rows_[r]);
    }
    ++kept;
  }
  rows_.resize(kept);
}

CellValue CellStore::Get(int row, int column) const {
  const std::size_t r = RowIndex(row);
  const std::size_t c = ColumnIndex(column);
  if (r >= rows_.size() || c >= rows_[r].size()) {
    return {};
  }
  return Read(rows_[r][c]);
}

void CellStore::CountFilled(int column) {
  const std::size_t c = ColumnIndex(column);
  if (c >= filledPerColumn_.size()) {
    filledPerColumn_.resize(c + 1);
  }
  ++filledPerColumn_[c];
  ++filledCells_;
  if (filledCells_ == 1) {
    firstUsedColumn_ = column;
    lastUsedColumn_ = column;
    usedColumnsStale_ = false;
  } else if (!usedColumnsStale_) {
    firstUsedColumn_ = std::min(firstUsedColumn_, column);
    lastUsedColumn_ = std::max(lastUsedColumn_, column);
  }
}

void CellStore::CountCleared(int column) {
  const std::size_t c = ColumnIndex(column);
  --filledPerColumn_[c];
  --filledCells_;
  if (filledPerColumn_[c] == 0 && (column == firstUsedColumn_ || column == lastUsedColumn_)) {
    usedColumnsStale_ = true;
  }
}

std::optional<std::pair<int, int>> CellStore::UsedColumns() const {
  if (filledCells_ == 0) {
    return std::nullopt;
  }
  if (usedColumnsStale_) {
    const auto isFilled = [](std::uint32_t count) { return count != 0; };
    const auto first = std::find_if(filledPerColumn_.begin(), filledPerColumn_.end(), isFilled);
    const auto last = std::find_if(filledPerColumn_.rbegin(), filledPerColumn_.rend(), isFilled);
    firstUsedColumn_ = static_cast<int>(first - filledPerColumn_.begin()) + 1;
    lastUsedColumn_ = static_cast<int>(filledPerColumn_.rend() - last);
    usedColumnsStale_ = false;
  }
  return std::make_pair(firstUsedColumn_, lastUsedColumn_);
}

void CellStore::Clear() {
  rows_ = {};
  widestRow_ = 0;
  texts_.Clear();
  filledCells_ = 0;
  filledPerColumn_ = {};
  firstUsedColumn_ = 0;
  lastUsedColumn_ = 0;
  usedColumnsStale_ = false;
}

}  // namespace sheet

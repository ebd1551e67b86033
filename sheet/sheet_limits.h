#pragma once

namespace sheet {

// The grid of one worksheet, as a spreadsheet application sizes it.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
// The longest text a cell holds, counted in UTF-16 code units as the file format counts it.
inline constexpr int kMaxCellTextLength = 32767;
// ColumnWidth accepts widths from 0 (hidden) to 255 characters.
inline constexpr double kMaxColumnWidth = 255.0;

}  // namespace sheet

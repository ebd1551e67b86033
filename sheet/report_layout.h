#pragma once

namespace sheet {

// Row 1 holds the header; invoices start on row 2, and the column totals sum from there.
inline constexpr int kHeaderRow = 1;
inline constexpr int kFirstDataRow = 2;

}  // namespace sheet

#pragma once

namespace sheet {

// The report's two layouts, as the window's layout choice numbers them.
inline constexpr int kAnalyticLayout = 0;
inline constexpr int kSyntheticLayout = 1;

// Row 1 holds the header; invoices start on row 2, and the column totals sum from there.
inline constexpr int kHeaderRow = 1;
inline constexpr int kFirstDataRow = 2;

}  // namespace sheet

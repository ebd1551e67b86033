#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "invoice/column_accumulators.h"
#include "invoice/invoice_reader.h"

namespace invoice {

// The report's layouts, as the window's layout choice numbers them.
inline constexpr int kAnalyticLayout = 0;
inline constexpr int kSyntheticLayout = 1;

// How a located node's text becomes the text of its cell.
enum class TextRule {
  kAsIs,        // unchanged
  kKey,         // "'" followed by the text, so the access key stays a text of 44 digits
  kKeyTrimmed,  // as kKey, then blanks and control characters trimmed from both ends
  kMoney,       // every "." replaced by ",", the decimal comma of the report
};

// One column of a report layout: where it stands, its header text, the node it shows and how,
// and, for a totalled column, the label above its total and the accumulator of its sum ("" and
// nullptr for a column without a total).
struct ReportColumn {
  int column;
  std::string_view header;
  xml::XmlElement InvoiceReader::*node;
  TextRule rule;
  std::string_view totalLabel = {};
  sheet::Currency ColumnTotals::*accumulator = nullptr;
};

// The columns of a layout in ascending order: 29 for the analytic layout (0), 23 for the
// synthetic layout (1), none for any other index.
std::span<const ReportColumn> ReportColumns(int layoutIndex);

// Applies rule to text into out (replacing its content; out's storage is reused).
void ApplyTextRule(TextRule rule, std::string_view text, std::string& out);

// The number a money element's text states: an XML decimal (optional sign, digits with an
// optional "." and further digits, blanks around it allowed) of at most 15 significant digits,
// read without regard to the process locale. nullopt for anything else, the empty text included.
std::optional<double> MoneyValue(std::string_view text);

}  // namespace invoice

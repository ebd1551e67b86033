#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "invoice/column_accumulators.h"
#include "invoice/invoice_reader.h"
#include "sheet/date_time.h"

namespace invoice {

// The report's layouts, as the window's layout choice numbers them.
inline constexpr int kAnalyticLayout = 0;
inline constexpr int kSyntheticLayout = 1;
inline constexpr int kCompleteLayout = 2;

// How a located node's text becomes the text of its cell.
enum class TextRule {
  kAsIs,        // unchanged
  kKey,         // "'" followed by the text, so the access key stays a text of 44 digits
  kKeyTrimmed,  // as kKey, then blanks and control characters trimmed from both ends
  kMoney,       // every "." replaced by ",", the decimal comma of the report
  kText,        // blanks around it trimmed, always a text cell (identifiers: "0012" stays so)
  kDateTime,    // a date and time cell from an XML date or date-time, the wall-clock as written
  kDirection,   // tpNF: "0" "Entrada", "1" "Saída"
  kPurpose,     // finNFe: "Normal", "Complementar", "Ajuste", "Devolução", credit or debit note
};

// One column of a report layout: where it stands, its header text, the node it shows (or, when
// node is nullptr, the text the reader composes) and how, and, for a totalled column, the label
// above its total and the accumulator of its sum ("" and nullptr for a column without a total).
struct ReportColumn {
  int column;
  std::string_view header;
  xml::XmlElement InvoiceReader::*node;
  TextRule rule;
  std::string_view totalLabel = {};
  sheet::Currency ColumnTotals::*accumulator = nullptr;
  std::string InvoiceReader::*text = nullptr;
};

// The columns of a layout in ascending order: 29 for the analytic layout (0), 23 for the
// synthetic layout (1), 49 for the complete layout (2), none for any other index.
std::span<const ReportColumn> ReportColumns(int layoutIndex);

// The text column shows for the reader's current invoice: its node's text or the composed text.
std::string_view ColumnText(const ReportColumn& column, const InvoiceReader& reader);

// Applies rule to text into out (replacing its content; out's storage is reused); kDateTime
// leaves the text as it is.
void ApplyTextRule(TextRule rule, std::string_view text, std::string& out);

// The number a money element's text states: an XML decimal (optional sign, digits with an
// optional "." and further digits, blanks around it allowed) of at most 15 significant digits,
// read without regard to the process locale. nullopt for anything else, the empty text included.
std::optional<double> MoneyValue(std::string_view text);

// The date and time an XML date ("2009-12-22") or date-time ("2024-03-05T09:07:00-03:00", the
// seconds and the offset optional) states, the wall-clock time as written and 00:00 for a date;
// nullopt for anything else: the empty text, a date that does not exist, a year outside 1900 to
// 9999.
std::optional<sheet::DateTime> DateTimeValue(std::string_view text);

}  // namespace invoice

#include "invoice/parsed_file.h"

#include <exception>
#include <span>
#include <string_view>

#include "invoice/element_values.h"
#include "invoice/report_columns.h"

namespace invoice {
namespace {

void MakeRow(const InvoiceReader& reader, int layoutIndex, ParsedFile& parsed) {
  const std::span<const ReportColumn> columns = ReportColumns(layoutIndex);
  try {
    parsed.cells.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string_view text = ColumnText(columns[i], reader);
      // Money goes in as a number whatever the user's decimal separator, so that sums see it; a
      // text that states no number keeps the text rule and is reported by the totals. A date
      // that states no date stays the text it is.
      RowCell& cell = parsed.cells[i];
      cell.number = columns[i].rule == TextRule::kMoney ? MoneyValue(text) : std::nullopt;
      cell.date = columns[i].rule == TextRule::kDateTime ? DateTimeValue(text) : std::nullopt;
      ApplyTextRule(columns[i].rule, text, cell.text);
    }
  } catch (const std::exception& error) {
    parsed.cells.clear();
    parsed.rowFailure = error.what();
  }
}

}  // namespace

ParsedFile ParseFile(InvoiceReader& reader, const std::function<void()>& load, int layoutIndex) {
  ParsedFile parsed;
  try {
    load();
    parsed.description = ClassifyDocument(*reader.XMLLeitor);
    const DocumentKind kind = parsed.description.kind;
    if (kind != DocumentKind::kAuthorisedInvoice && kind != DocumentKind::kInvoiceOfOtherStatus) {
      return parsed;
    }
    const bool completeLayout = layoutIndex == kCompleteLayout;
    reader.PLocalizaTagsXML(completeLayout);
    if (completeLayout) {
      reader.situation = SituationOfRow(parsed.description.testEnvironment);
    }
    // The access key as it identifies the invoice: the blanks around it are no part of it.
    parsed.key = TrimmedBlanks(reader.ChaveNF.Text());
    parsed.givesRow = true;
  } catch (const std::exception& error) {
    parsed.failure = error.what();
    return parsed;
  }
  MakeRow(reader, layoutIndex, parsed);
  return parsed;
}

}  // namespace invoice

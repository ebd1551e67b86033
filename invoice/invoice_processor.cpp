#include "invoice/invoice_processor.h"

#include <exception>
#include <string_view>

#include "base/error.h"
#include "base/path_names.h"
#include "invoice/element_values.h"
#include "invoice/report_columns.h"
#include "sheet/report_layout.h"

namespace invoice {
namespace {

FileOutcome InvalidName() {
  FileOutcome outcome;
  outcome.refusal = "Nome do arquivo inválido.";
  return outcome;
}

constexpr double kColumnWidth = 28;
constexpr double kKeyColumnWidth = 50;

}  // namespace

InvoiceProcessor::InvoiceProcessor(ReportSheet& report, InvoiceReader& reader)
    : report_(report), reader_(reader) {}

void InvoiceProcessor::StartRun() {
  keys_.clear();
}

FileOutcome InvoiceProcessor::PProcessarXML(const std::string& path, int layoutIndex) {
  if (path.empty()) {
    return InvalidName();
  }
  return Process([this, &path] { reader_.Load(path); }, base::FileNameOf(path), layoutIndex);
}

FileOutcome InvoiceProcessor::PProcessarXML(const xml::ByteSource& source, const std::string& name,
                                            int layoutIndex) {
  if (name.empty()) {
    return InvalidName();
  }
  return Process([this, &source] { reader_.Load(source); }, name, layoutIndex);
}

FileOutcome InvoiceProcessor::Process(const std::function<void()>& load, const std::string& name,
                                      int layoutIndex) {
  FileOutcome outcome;
  try {
    load();
    outcome.description = ClassifyDocument(*reader_.XMLLeitor);
    const DocumentKind kind = outcome.description.kind;
    if (kind == DocumentKind::kUnauthorisedInvoice) {
      outcome.refusal = outcome.description.refusalReason;
      return outcome;
    }
    if (kind != DocumentKind::kAuthorisedInvoice && kind != DocumentKind::kInvoiceOfOtherStatus) {
      return outcome;
    }
    const bool completeLayout = layoutIndex == kCompleteLayout;
    reader_.PLocalizaTagsXML(completeLayout);
    if (completeLayout) {
      reader_.situation = SituationOfRow(outcome.description.testEnvironment);
    }
    // The access key as it identifies the invoice: the blanks around it are no part of it.
    const std::string key(TrimmedBlanks(reader_.ChaveNF.Text()));
    if (const auto earlier = keys_.find(key); earlier != keys_.end()) {
      outcome.copyOf = earlier->second.fileName;
      outcome.copyDiffers = !SameAsRow(layoutIndex, earlier->second.row);
      return outcome;
    }
    report_.PCriaPlanilha();
    PrepareSheet(layoutIndex);
    if (ReportColumns(layoutIndex).empty()) {
      return outcome;
    }
    PCabecalhoExcel(layoutIndex);
    WriteDataRow(layoutIndex);
    outcome.row = report_.Linha();
    report_.RowCompleted();
    // Files without a key cannot be told apart, so none of them counts as a copy of another.
    if (!key.empty()) {
      keys_.emplace(key, CountedInvoice{name, outcome.row});
    }
    outcome.written = true;
    return outcome;
  } catch (const std::exception& error) {
    outcome.written = false;
    outcome.row = 0;
    outcome.refusal = error.what();
    return outcome;
  }
}

int InvoiceProcessor::RowOf(const std::string& key) const {
  const auto found = keys_.find(key);
  return found == keys_.end() ? 0 : found->second.row;
}

bool InvoiceProcessor::SameAsRow(int layoutIndex, int earlierRow) {
  // The copy's row goes where the next invoice's would, is read back as the earlier one is, and
  // is emptied again: cells are compared as the report shows them, not the files' bytes.
  WriteDataRow(layoutIndex);
  sheet::Worksheet& Planilha = report_.Worksheet();
  bool same = true;
  for (const ReportColumn& column : ReportColumns(layoutIndex)) {
    if (Planilha.CellText(report_.Linha(), column.column) !=
        Planilha.CellText(earlierRow, column.column)) {
      same = false;
    }
    Planilha.SetCell(report_.Linha(), column.column, "");
  }
  return same;
}

void InvoiceProcessor::PrepareSheet(int layoutIndex) {
  sheet::Worksheet& Planilha = report_.Worksheet();
  const int columnCount = Planilha.UsedRangeColumnCount().value_or(0);
  for (int column = 1; column <= columnCount; ++column) {
    Planilha.SetColumnWidth(column, kColumnWidth);
  }
  Planilha.SetCellsHorizontalAlignment(sheet::kCentred);
  // The key's column is H in the two first layouts; wherever a layout has it, its 44 digits show.
  int keyColumn = 8;
  for (const ReportColumn& column : ReportColumns(layoutIndex)) {
    if (column.node == &InvoiceReader::ChaveNF) {
      keyColumn = column.column;
    }
  }
  Planilha.SetColumnWidth(keyColumn, kKeyColumnWidth);
}

void InvoiceProcessor::PCabecalhoExcel(int layoutIndex) {
  sheet::Worksheet& Planilha = report_.Worksheet();
  for (const ReportColumn& column : ReportColumns(layoutIndex)) {
    Planilha.SetCell(sheet::kHeaderRow, column.column, column.header);
  }
}

void InvoiceProcessor::WriteDataRow(int layoutIndex) {
  const std::span<const ReportColumn> columns = ReportColumns(layoutIndex);
  // Every text is read before the first cell is written, so that an element that cannot be read
  // leaves no half invoice in the report.
  rowTexts_.resize(columns.size());
  rowNumbers_.resize(columns.size());
  rowDates_.resize(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view text = ColumnText(columns[i], reader_);
    // Money goes in as a number whatever the user's decimal separator, so that sums see it; a
    // text that states no number keeps the text rule and is reported by the totals. A date that
    // states no date stays the text it is.
    rowNumbers_[i] = columns[i].rule == TextRule::kMoney ? MoneyValue(text) : std::nullopt;
    rowDates_[i] = columns[i].rule == TextRule::kDateTime ? DateTimeValue(text) : std::nullopt;
    ApplyTextRule(columns[i].rule, text, rowTexts_[i]);
  }
  sheet::Worksheet& Planilha = report_.Worksheet();
  std::size_t written = 0;
  try {
    for (; written < columns.size(); ++written) {
      const int column = columns[written].column;
      if (rowNumbers_[written]) {
        Planilha.SetCellNumber(report_.Linha(), column, *rowNumbers_[written],
                               sheet::NumberFormat::ThousandsTwoDecimals);
      } else if (rowDates_[written]) {
        Planilha.SetCellDateTime(report_.Linha(), column, *rowDates_[written]);
      } else if (columns[written].rule == TextRule::kText) {
        Planilha.SetCellText(report_.Linha(), column, rowTexts_[written]);
      } else {
        Planilha.SetCell(report_.Linha(), column, rowTexts_[written]);
      }
    }
  } catch (...) {
    // A row that failed part-way would show a half invoice that the totals never sum.
    for (std::size_t i = 0; i < written; ++i) {
      try {
        Planilha.SetCell(report_.Linha(), columns[i].column, "");
      } catch (...) {
        break;
      }
    }
    throw;
  }
}

}  // namespace invoice

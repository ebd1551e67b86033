#include "invoice/invoice_processor.h"

#include <exception>
#include <string_view>

#include "base/error.h"
#include "base/path_names.h"
#include "invoice/report_columns.h"
#include "sheet/report_layout.h"
#include "sheet/totals/entered_values.h"

namespace invoice {
namespace {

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
    FileOutcome outcome;
    outcome.refusal = "Nome do arquivo inválido.";
    return outcome;
  }
  return Enter(ParseFile(
                   reader_, [this, &path] { reader_.Load(path); }, layoutIndex),
               base::FileNameOf(path), layoutIndex);
}

FileOutcome InvoiceProcessor::Enter(const ParsedFile& parsed, const std::string& name,
                                    int layoutIndex) {
  FileOutcome outcome;
  outcome.description = parsed.description;
  if (parsed.failure) {
    outcome.refusal = parsed.failure;
    return outcome;
  }
  if (outcome.description.kind == DocumentKind::kUnauthorisedInvoice) {
    outcome.refusal = outcome.description.refusalReason;
    return outcome;
  }
  if (!parsed.givesRow) {
    return outcome;
  }
  try {
    if (const auto earlier = keys_.find(parsed.key); earlier != keys_.end()) {
      outcome.copyOf = earlier->second.fileName;
      outcome.copyDiffers = !SameAsRow(parsed, layoutIndex, earlier->second.row);
      return outcome;
    }
    report_.PCriaPlanilha();
    PrepareSheet(layoutIndex);
    if (ReportColumns(layoutIndex).empty()) {
      return outcome;
    }
    PCabecalhoExcel(layoutIndex);
    WriteDataRow(parsed, layoutIndex);
    outcome.row = report_.Linha();
    report_.RowCompleted(summedValues_);
    // Files without a key cannot be told apart, so none of them counts as a copy of another.
    if (!parsed.key.empty()) {
      keys_.emplace(parsed.key, CountedInvoice{name, outcome.row});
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

bool InvoiceProcessor::SameAsRow(const ParsedFile& parsed, int layoutIndex, int earlierRow) {
  // The copy's row goes where the next invoice's would, is read back as the earlier one is, and
  // is emptied again: cells are compared as the report shows them, not the files' bytes.
  WriteDataRow(parsed, layoutIndex);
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

void InvoiceProcessor::WriteDataRow(const ParsedFile& parsed, int layoutIndex) {
  const std::span<const ReportColumn> columns = ReportColumns(layoutIndex);
  // The cells were all made before the first is written, so that an element that cannot be read
  // leaves no half invoice in the report.
  if (parsed.rowFailure) {
    throw base::Error(*parsed.rowFailure);
  }
  sheet::Worksheet& Planilha = report_.Worksheet();
  std::size_t written = 0;
  try {
    for (; written < columns.size(); ++written) {
      const int column = columns[written].column;
      if (parsed.cells[written].number) {
        Planilha.SetCellNumber(report_.Linha(), column, *parsed.cells[written].number,
                               sheet::NumberFormat::ThousandsTwoDecimals);
      } else if (parsed.cells[written].date) {
        Planilha.SetCellDateTime(report_.Linha(), column, *parsed.cells[written].date);
      } else if (columns[written].rule == TextRule::kText) {
        Planilha.SetCellText(report_.Linha(), column, parsed.cells[written].text);
      } else {
        Planilha.SetCell(report_.Linha(), column, parsed.cells[written].text);
      }
    }
    summedValues_.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].accumulator == nullptr) {
        continue;
      }
      // A money number has at most 15 significant digits (MoneyValue), so the worksheet's
      // shortest text of it reads back as the very same double: the cell need not be read.
      summedValues_.push_back(parsed.cells[i].number ? *parsed.cells[i].number
                                                     : sheet::CellReading(Planilha.CellText(
                                                           report_.Linha(), columns[i].column)));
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

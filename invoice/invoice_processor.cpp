#include "invoice/invoice_processor.h"

#include <exception>

#include "invoice/report_columns.h"
#include "sheet/report_layout.h"

namespace invoice {
namespace {

constexpr double kColumnWidth = 28;
constexpr double kKeyColumnWidth = 50;

}  // namespace

InvoiceProcessor::InvoiceProcessor(ReportSheet& report, ProcessingView& view)
    : report_(report), view_(view) {}

bool InvoiceProcessor::PProcessarXML(const std::string& path) {
  if (path.empty()) {
    view_.MessageBox("Nome do arquivo inválido.", "Alerta", BoxKind::InformationOk);
    return false;
  }
  try {
    reader_.Load(path);
    reader_.PLocalizaTagsXML();
    report_.PCriaPlanilha();
    PrepareSheet();
    const int layoutIndex = view_.LayoutIndex();
    if (ReportColumns(layoutIndex).empty()) {
      return false;
    }
    PCabecalhoExcel();
    AdvanceProgress();
    WriteDataRow(layoutIndex);
    report_.RowCompleted();
    return true;
  } catch (const std::exception& error) {
    view_.ShowMessage(std::string("Ocorreu um erro: ") + error.what());
    return false;
  }
}

void InvoiceProcessor::PrepareSheet() {
  sheet::Worksheet& planilha = report_.Worksheet();
  const int columnCount = planilha.UsedRangeColumnCount().value_or(0);
  for (int column = 1; column <= columnCount; ++column) {
    planilha.SetColumnWidth(column, kColumnWidth);
  }
  planilha.SetCellsHorizontalAlignment(sheet::kCentred);
  planilha.SetColumnWidth("H", kKeyColumnWidth);
}

void InvoiceProcessor::PCabecalhoExcel() {
  sheet::Worksheet& planilha = report_.Worksheet();
  for (const ReportColumn& column : ReportColumns(view_.LayoutIndex())) {
    planilha.SetCell(sheet::kHeaderRow, column.column, column.header);
  }
}

void InvoiceProcessor::AdvanceProgress() {
  view_.SetProgressPosition(view_.ProgressPosition() + 1);
}

void InvoiceProcessor::WriteDataRow(int layoutIndex) {
  const std::span<const ReportColumn> columns = ReportColumns(layoutIndex);
  // Every text is read before the first cell is written, so that an element that cannot be read
  // leaves no half invoice in the report.
  rowTexts_.resize(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    ApplyTextRule(columns[i].rule, (reader_.*(columns[i].node)).Text(), rowTexts_[i]);
  }
  sheet::Worksheet& planilha = report_.Worksheet();
  std::size_t written = 0;
  try {
    for (; written < columns.size(); ++written) {
      planilha.SetCell(report_.Linha(), columns[written].column, rowTexts_[written]);
    }
  } catch (...) {
    // A row that failed part-way would show a half invoice that the totals never sum.
    for (std::size_t i = 0; i < written; ++i) {
      try {
        planilha.SetCell(report_.Linha(), columns[i].column, "");
      } catch (...) {
        break;
      }
    }
    throw;
  }
}

}  // namespace invoice

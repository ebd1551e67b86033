#include "invoice/invoice_processor.h"

#include <exception>
#include <utility>

#include "invoice/report_columns.h"
#include "sheet/erro.h"

namespace invoice {
namespace {

constexpr double kColumnWidth = 28;
constexpr double kKeyColumnWidth = 50;

}  // namespace

InvoiceProcessor::InvoiceProcessor(sheet::ApplicationFactory createApplication,
                                   ProcessingView& view)
    : createApplication_(std::move(createApplication)), view_(view) {}

bool InvoiceProcessor::PProcessarXML(const std::string& path) {
  if (path.empty()) {
    view_.MessageBox("Nome do arquivo inválido.", "Alerta", kInformationOk);
    return false;
  }
  try {
    Leitor.Load(path);
    Leitor.PLocalizaTagsXML();
    PCriaPlanilha();
    PrepareSheet();
    const int layoutIndex = view_.LayoutIndex();
    if (ReportColumns(layoutIndex).empty()) {
      return false;
    }
    PCabecalhoExcel();
    AdvanceProgress();
    WriteDataRow(layoutIndex);
    ++Linha;
    UltimaLinha = Linha;
    return true;
  } catch (const std::exception& error) {
    view_.ShowMessage(std::string("Ocorreu um erro: ") + error.what());
    return false;
  }
}

sheet::Workbook& InvoiceProcessor::Pasta() const {
  if (!ExcelWorkbook) {
    throw sheet::Erro("A pasta de trabalho da planilha não está disponível.");
  }
  return *ExcelWorkbook;
}

sheet::Worksheet& InvoiceProcessor::Folha() const {
  if (!Planilha) {
    throw sheet::Erro("A folha da planilha não está disponível.");
  }
  return *Planilha;
}

void InvoiceProcessor::PCriaPlanilha() {
  if (Attached()) {
    ExcelWorkbook = ProgExcel->Workbooks(1);
    return;
  }
  ProgExcel = createApplication_();
  if (!ProgExcel) {
    throw sheet::Erro("Não foi possível iniciar o aplicativo de planilha.");
  }
  ProgExcel->SetVisible(false);
  ExcelWorkbook = ProgExcel->WorkbooksAdd();
  Planilha = Pasta().Worksheets(1);
  // The totals sum rows 2 to UltimaLinha - 1, so a fresh sheet must not inherit the last
  // sheet's row count: a run whose invoices all fail would otherwise sum empty rows of it.
  Linha = sheet::kFirstDataRow;
  UltimaLinha = sheet::kFirstDataRow;
}

void InvoiceProcessor::PrepareSheet() {
  sheet::Worksheet& planilha = Folha();
  const int columnCount = planilha.UsedRangeColumnCount().value_or(0);
  for (int column = 1; column <= columnCount; ++column) {
    planilha.SetColumnWidth(column, kColumnWidth);
  }
  planilha.SetCellsHorizontalAlignment(sheet::kCentred);
  planilha.SetColumnWidth("H", kKeyColumnWidth);
}

void InvoiceProcessor::PCabecalhoExcel() {
  sheet::Worksheet& planilha = Folha();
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
    ApplyTextRule(columns[i].rule, (Leitor.*(columns[i].node)).Text(), rowTexts_[i]);
  }
  sheet::Worksheet& planilha = Folha();
  std::size_t written = 0;
  try {
    for (; written < columns.size(); ++written) {
      planilha.SetCell(Linha, columns[written].column, rowTexts_[written]);
    }
  } catch (...) {
    // A row that failed part-way would show a half invoice that the totals never sum.
    for (std::size_t i = 0; i < written; ++i) {
      try {
        planilha.SetCell(Linha, columns[i].column, "");
      } catch (...) {
        break;
      }
    }
    throw;
  }
}

}  // namespace invoice

#include "sheet/server/memory_server.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "sheet/server/cell_entry.h"
#include "sheet/server/cell_store.h"
#include "sheet/server/column_letters.h"
#include "sheet/server/column_widths.h"
#include "sheet/server/date_serial.h"
#include "sheet/server/sheet_name.h"
#include "sheet/server/sheet_settings.h"
#include "sheet/server/xlsx_writer.h"
#include "sheet/sheet_limits.h"

namespace sheet {
namespace {

// Shared by an application and every workbook and worksheet it made, so that after Quit none of
// them acts on the closed server.
struct ServerState {
  NumberSettings settings;
  bool quit = false;

  void CheckRunning() const {
    if (quit) {
      throw base::Error("O aplicativo de planilha foi encerrado.");
    }
  }
};

void CheckRow(int row) {
  if (row < 1 || row > kMaxRows) {
    throw base::Error("A linha " + std::to_string(row) + " está fora da planilha (de 1 a " +
                      std::to_string(kMaxRows) + ").");
  }
}

void CheckColumn(int column) {
  if (column < 1 || column > kMaxColumns) {
    throw base::Error("A coluna " + std::to_string(column) + " está fora da planilha (de 1 a " +
                      std::to_string(kMaxColumns) + ").");
  }
}

// The printer setting that takes a page count holds at most this many.
constexpr int kMaxPrintPages = 32767;

void CheckCount(int count, int most, const std::string& what) {
  if (count < 0 || count > most) {
    throw base::Error("Quantidade de " + what + " inválida: use de 0 a " + std::to_string(most) +
                      ".");
  }
}

class MemoryWorksheet final : public Worksheet {
 public:
  MemoryWorksheet(std::shared_ptr<const ServerState> state, std::string name)
      : state_(std::move(state)), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  // An empty sheet's used range is its first cell, one column wide.
  std::optional<int> UsedRangeColumnCount() override {
    state_->CheckRunning();
    const auto used = cells_.UsedColumns();
    if (!used) {
      return 1;
    }
    return used->second - used->first + 1;
  }

  void SetColumnWidth(int column, double width) override {
    state_->CheckRunning();
    CheckColumn(column);
    if (!(width >= 0.0 && width <= kMaxColumnWidth)) {
      throw base::Error("Largura de coluna inválida: use de 0 a 255 caracteres.");
    }
    widths_.Set(column, width);
  }

  void SetColumnWidth(std::string_view letters, double width) override {
    state_->CheckRunning();
    const std::optional<int> column = ColumnNumberFromLetters(letters);
    if (!column) {
      throw base::Error("A coluna \"" + std::string(letters) +
                        "\" não existe: use as letras de A a XFD.");
    }
    SetColumnWidth(*column, width);
  }

  void SetCellsHorizontalAlignment(int value) override {
    state_->CheckRunning();
    alignment_ = value;
  }

  void SetCell(int row, int column, std::string_view text) override {
    state_->CheckRunning();
    CheckRow(row);
    CheckColumn(column);
    cells_.Set(row, column, EnterCellText(text, state_->settings.decimalSeparator));
  }

  void SetCellNumber(int row, int column, double value, NumberFormat format) override {
    state_->CheckRunning();
    CheckRow(row);
    CheckColumn(column);
    if (!std::isfinite(value)) {
      throw base::Error("Um valor numérico de célula precisa ser finito.");
    }
    cells_.Set(row, column, {CellKind::Number, value, {}, format});
  }

  void SetCellText(int row, int column, std::string_view text) override {
    state_->CheckRunning();
    CheckRow(row);
    CheckColumn(column);
    cells_.Set(row, column, EnterLiteralText(text));
  }

  void SetCellDateTime(int row, int column, const DateTime& value) override {
    state_->CheckRunning();
    CheckRow(row);
    CheckColumn(column);
    const std::optional<double> serial = DateSerial(value);
    if (!serial) {
      throw base::Error("Data e hora inválidas: " + DateTimeText(value) +
                        " (os anos vão de 1900 a 9999).");
    }
    cells_.Set(row, column, {CellKind::Number, *serial, {}, NumberFormat::DateTime});
  }

  std::string CellText(int row, int column) override {
    state_->CheckRunning();
    CheckRow(row);
    CheckColumn(column);
    return CellValueText(cells_.Get(row, column), state_->settings.decimalSeparator);
  }

  void DeleteRows(const std::vector<int>& rows) override {
    state_->CheckRunning();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      CheckRow(rows[i]);
      if (i > 0 && rows[i] <= rows[i - 1]) {
        throw base::Error("As linhas a excluir precisam estar em ordem crescente, sem repetição.");
      }
    }
    cells_.RemoveRows(rows);
  }

  void SetRowBold(int row, bool bold) override {
    state_->CheckRunning();
    CheckRow(row);
    if (bold) {
      settings_.boldRows.insert(row);
    } else {
      settings_.boldRows.erase(row);
    }
  }

  void FreezePanes(int rows, int columns) override {
    state_->CheckRunning();
    CheckCount(rows, kMaxRows - 1, "linhas congeladas");
    CheckCount(columns, kMaxColumns - 1, "colunas congeladas");
    settings_.frozenRows = rows;
    settings_.frozenColumns = columns;
  }

  void SetAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) override {
    state_->CheckRunning();
    for (int row : {firstRow, lastRow}) {
      CheckRow(row);
    }
    for (int column : {firstColumn, lastColumn}) {
      CheckColumn(column);
    }
    if (lastRow < firstRow || lastColumn < firstColumn) {
      throw base::Error("O intervalo do filtro termina antes de começar.");
    }
    settings_.autoFilter = CellRange{firstRow, firstColumn, lastRow, lastColumn};
  }

  void SetPageSetup(const PageSetup& setup) override {
    state_->CheckRunning();
    CheckCount(setup.fitToPagesWide, kMaxPrintPages, "páginas na largura");
    CheckCount(setup.titleRows, kMaxRows, "linhas de título");
    settings_.page = setup;
  }

  WorksheetContents Contents() const {
    return {name_, cells_, widths_, alignment_ == kCentred, settings_};
  }

  // Drops the content once the server is closed: nothing can reach it any more.
  void Release() {
    cells_.Clear();
    widths_.Clear();
    settings_ = {};
  }

 private:
  std::shared_ptr<const ServerState> state_;
  std::string name_;
  CellStore cells_;
  ColumnWidths widths_;
  SheetSettings settings_;
  // HorizontalAlignment as last set; only kCentred changes the saved file, other values are kept
  // but save as the default.
  int alignment_ = 0;
};

class MemoryWorkbook final : public Workbook {
 public:
  explicit MemoryWorkbook(std::shared_ptr<const ServerState> state) : state_(std::move(state)) {
    worksheets_.push_back(std::make_shared<MemoryWorksheet>(state_, "Planilha1"));
  }

  std::shared_ptr<Worksheet> Worksheets(int index) override {
    state_->CheckRunning();
    if (index < 1 || static_cast<std::size_t>(index) > worksheets_.size()) {
      throw base::Error("A pasta de trabalho não tem a planilha " + std::to_string(index) + ".");
    }
    return worksheets_[static_cast<std::size_t>(index - 1)];
  }

  std::shared_ptr<Worksheet> WorksheetsAdd(std::string_view name) override {
    state_->CheckRunning();
    std::vector<std::string> names;
    for (const auto& worksheet : worksheets_) {
      names.push_back(worksheet->Name());
    }
    CheckNewSheetName(name, names);
    worksheets_.push_back(std::make_shared<MemoryWorksheet>(state_, std::string(name)));
    return worksheets_.back();
  }

  void SaveAs(const std::string& path) override {
    state_->CheckRunning();
    std::vector<WorksheetContents> contents;
    for (const auto& worksheet : worksheets_) {
      contents.push_back(worksheet->Contents());
    }
    SaveXlsx(contents, path);
  }

  void Release() {
    for (const auto& worksheet : worksheets_) {
      worksheet->Release();
    }
  }

 private:
  std::shared_ptr<const ServerState> state_;
  std::vector<std::shared_ptr<MemoryWorksheet>> worksheets_;
};

class MemoryApplication final : public Application {
 public:
  explicit MemoryApplication(NumberSettings settings)
      : state_(std::make_shared<ServerState>(ServerState{settings})) {}

  // The built-in server has no window to show, so it stays hidden whatever is asked.
  void SetVisible(bool) override { state_->CheckRunning(); }

  std::shared_ptr<Workbook> WorkbooksAdd() override {
    state_->CheckRunning();
    workbooks_.push_back(std::make_shared<MemoryWorkbook>(state_));
    return workbooks_.back();
  }

  std::shared_ptr<Workbook> Workbooks(int index) override {
    state_->CheckRunning();
    if (index < 1 || static_cast<std::size_t>(index) > workbooks_.size()) {
      throw base::Error("Não existe a pasta de trabalho " + std::to_string(index) + ".");
    }
    return workbooks_[static_cast<std::size_t>(index - 1)];
  }

  void Quit() override {
    state_->CheckRunning();
    state_->quit = true;
    for (const auto& workbook : workbooks_) {
      workbook->Release();
    }
    workbooks_.clear();
  }

 private:
  std::shared_ptr<ServerState> state_;
  std::vector<std::shared_ptr<MemoryWorkbook>> workbooks_;
};

}  // namespace

ApplicationFactory MemoryServerFactory(NumberSettings settings) {
  return [settings]() -> std::shared_ptr<Application> {
    return std::make_shared<MemoryApplication>(settings);
  };
}

}  // namespace sheet

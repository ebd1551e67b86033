#include "sheet/server/xlsx_writer.h"

#include <xlsxwriter.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "base/path_names.h"
#include "sheet/save_errors.h"
#include "sheet/server/cell_entry.h"
#include "sheet/server/column_letters.h"
#include "sheet/server/library_scope.h"
#include "sheet/server/replacement_file.h"
#include "sheet/sheet_limits.h"

namespace sheet {
namespace {

// Owns the library's workbook until it is closed; dropped unclosed, it is freed unwritten.
struct WorkbookDeleter {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

// What failed, in Portuguese: the library's own texts are English.
std::string LibraryFailure(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return "não há memória suficiente para gerar o arquivo";
    case LXW_ERROR_CREATING_XLSX_FILE:
      return "não foi possível criar o arquivo";
    case LXW_ERROR_CREATING_TMPFILE:
      return "não foi possível criar um arquivo temporário na pasta";
    case LXW_ERROR_READING_TMPFILE:
      return "não foi possível ler um arquivo temporário na pasta";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_CLOSE:
      return "não foi possível gravar o arquivo compactado";
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
      return "falha ao compactar o arquivo";
    default:
      break;
  }
  return "falha interna ao gerar a planilha (código " + std::to_string(static_cast<int>(error)) +
         ")";
}

// The library's failure, with the system's reason when the library left one in errno.
std::string LibraryReason(lxw_error error, int errorNumber) {
  std::string reason = LibraryFailure(error);
  if (errorNumber != 0) {
    reason += ": " + SystemReason(errorNumber);
  }
  return reason;
}

// Raises the save's failure for a library call that did not succeed.
void CheckLibraryCall(lxw_error error, const std::string& path) {
  if (error != LXW_NO_ERROR) {
    throw SaveFailure(path, LibraryReason(error, errno));
  }
}

// The dimension a sheet records (its <dimension> element) is how a streaming reader sizes it, and
// it must cover the cells alone. The library widens it to every column given a style, which a
// centred sheet gives all 16,384, and it has no call that sets the dimension; its documentation
// leaves the worksheet's fields to itself. So the first exception to its public calls is here: the
// dimension is read before the columns are styled and written back after, which holds because the
// library writes the element from these fields when the workbook is closed. A version other than
// the ones checked stops the build until tests/sheet/xlsx_dimension_test.cpp passes against it
// and its LXW_VERSION_ID joins the list.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID != 114
#error "xlsx_writer.cpp writes lxw_worksheet::dim_*, checked with libxlsxwriter 1.1.4 only"
#endif
struct SheetDimension {
  lxw_row_t rowMin;
  lxw_row_t rowMax;
  lxw_col_t colMin;
  lxw_col_t colMax;

  static SheetDimension Of(const lxw_worksheet* worksheet) {
    return {worksheet->dim_rowmin, worksheet->dim_rowmax, worksheet->dim_colmin,
            worksheet->dim_colmax};
  }
  void RestoreTo(lxw_worksheet* worksheet) const {
    worksheet->dim_rowmin = rowMin;
    worksheet->dim_rowmax = rowMax;
    worksheet->dim_colmin = colMin;
    worksheet->dim_colmax = colMax;
  }
};

// The cells holding apostrophe texts, as the space-separated ranges of a cell reference list,
// joining runs of consecutive rows in each column into one range.
class QuotedTextRanges {
 public:
  void Add(int row, int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (index >= runs_.size()) {
      runs_.resize(index + 1);
    }
    Run& run = runs_[index];
    if (run.first != 0 && run.last == row - 1) {
      run.last = row;
      return;
    }
    Flush(column, run);
    run = {row, row};
  }
  std::string Finish() {
    for (std::size_t index = 0; index < runs_.size(); ++index) {
      Flush(static_cast<int>(index) + 1, runs_[index]);
    }
    return std::move(ranges_);
  }

 private:
  struct Run {
    int first = 0;
    int last = 0;
  };
  void Flush(int column, const Run& run) {
    if (run.first == 0) {
      return;
    }
    if (!ranges_.empty()) {
      ranges_ += ' ';
    }
    const std::string letters = ColumnLetters(column);
    ranges_ += letters + std::to_string(run.first);
    if (run.last != run.first) {
      ranges_ += ':' + letters + std::to_string(run.last);
    }
  }
  std::vector<Run> runs_;
  std::string ranges_;
};

// A zip entry above 4 GiB, or an archive whose entries start beyond 4 GiB, needs the ZIP64
// extensions, which some readers warn about, so they are used only when the sheets' XML might
// reach that size: a generous bound per cell plus the texts, which escaping may multiply.
bool MayNeedZip64(const std::vector<WorksheetContents>& sheets) {
  constexpr std::uint64_t kBytesPerCell = 160;
  constexpr std::uint64_t kEscapeFactor = 6;
  constexpr std::uint64_t kLimit = std::uint64_t{3} << 30;
  std::uint64_t estimate = 0;
  for (const WorksheetContents& sheet : sheets) {
    const CellStore& cells = sheet.cells;
    estimate += kEscapeFactor * cells.TextBytesHeld();
    for (int row = 1; row <= cells.RowCount(); ++row) {
      estimate += kBytesPerCell * static_cast<std::uint64_t>(cells.RowWidth(row));
    }
  }
  return estimate > kLimit;
}

// The library's formats for cells and columns, by number format, boldness and alignment, each
// made on first use: the file holds the styles its cells use and no other.
class CellFormats {
 public:
  CellFormats(lxw_workbook* workbook, const std::string& path) : workbook_(workbook), path_(path) {}

  // nullptr for a General, regular, uncentred cell, which needs no format.
  lxw_format* For(NumberFormat number, bool bold, bool centred) {
    if (number == NumberFormat::General && !bold && !centred) {
      return nullptr;
    }
    lxw_format*& format = made_[Slot(number, bold, centred)];
    if (format == nullptr) {
      format = Make(number, bold, centred);
    }
    return format;
  }

  // The format For made, without making one: nullptr when none was made. Safe on several
  // threads at once.
  lxw_format* Made(NumberFormat number, bool bold, bool centred) const {
    return made_[Slot(number, bold, centred)];
  }

  // The format every column of sheet has: a centred sheet's centres the cells typed into the file
  // later; nullptr for the columns of any other sheet.
  lxw_format* ColumnFormat(const WorksheetContents& sheet) {
    return For(NumberFormat::General, false, sheet.centred);
  }

  // Makes the format of every cell of sheets, and gives each its number in the file in the order
  // the library gives them as it writes the sheets one after the other: it numbers a format when
  // a row using it goes out, which is when the next row comes in, and a sheet's last row goes
  // out when the workbook is closed; a cell without a format of its own takes its column's, and
  // an empty text without one is no cell at all. After this the sheets' cells may be written on
  // several threads at once: the library's shared table of formats is not touched again until the
  // close, and the file is the one writing them in turn makes.
  //
  // Numbering a format is the second call here that the library's documentation leaves to itself
  // (its header declares it); it is checked with the version that the dimension's exception above
  // names, and by tests/sheet/worksheets_save_test.cpp.
  void Settle(const std::vector<WorksheetContents>& sheets) {
    std::vector<lxw_format*> pendingRow;
    for (const WorksheetContents& sheet : sheets) {
      pendingRow.clear();
      lxw_format* const columnFormat = ColumnFormat(sheet);
      const CellStore& cells = sheet.cells;
      for (int row = 1; row <= cells.RowCount(); ++row) {
        const bool bold = sheet.settings.boldRows.contains(row);
        bool written = false;
        for (int column = 1; column <= cells.RowWidth(row); ++column) {
          const CellValue value = cells.Get(row, column);
          if (value.kind == CellKind::Empty) {
            continue;
          }
          const bool number = value.kind == CellKind::Number;
          lxw_format* const format =
              For(number ? value.format : NumberFormat::General, bold, sheet.centred);
          if (!number && value.text.empty() && format == nullptr) {
            continue;
          }
          if (!written) {
            Number(pendingRow);
            written = true;
          }
          if (lxw_format* const used = format != nullptr ? format : columnFormat) {
            pendingRow.push_back(used);
          }
        }
      }
    }
  }

 private:
  static std::size_t Slot(NumberFormat number, bool bold, bool centred) {
    return static_cast<std::size_t>(number) * 4 + (bold ? 2 : 0) + (centred ? 1 : 0);
  }

  // Numbers the formats of a row gone out, and forgets them.
  static void Number(std::vector<lxw_format*>& row) {
    for (lxw_format* format : row) {
      lxw_format_get_xf_index(format);
    }
    row.clear();
  }

  lxw_format* Make(NumberFormat number, bool bold, bool centred) const {
    errno = 0;
    lxw_format* format = workbook_add_format(workbook_);
    if (format == nullptr) {
      throw SaveFailure(path_, LibraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED, errno));
    }
    switch (number) {
      case NumberFormat::General:
        break;
      case NumberFormat::TwoDecimals:
        format_set_num_format(format, "0.00");
        break;
      case NumberFormat::ThousandsTwoDecimals:
        format_set_num_format(format, "#,##0.00");
        break;
      case NumberFormat::DateTime:
        format_set_num_format(format, "dd/mm/yyyy hh:mm");
        break;
    }
    if (bold) {
      format_set_bold(format);
    }
    if (centred) {
      format_set_align(format, LXW_ALIGN_CENTER);
    }
    return format;
  }

  lxw_workbook* workbook_;
  const std::string& path_;
  std::array<lxw_format*, 16> made_{};
};

class SheetWriter {
 public:
  SheetWriter(const WorksheetContents& sheet, const std::string& path)
      : sheet_(sheet), path_(path) {}

  // Adds the worksheet after those already in workbook, with its columns, view and printing: all
  // but its cells.
  void Prepare(lxw_workbook* workbook, CellFormats& formats) {
    const std::string name(sheet_.name);
    errno = 0;
    worksheet_ = workbook_add_worksheet(workbook, name.c_str());
    if (worksheet_ == nullptr) {
      throw SaveFailure(path_, LibraryReason(LXW_ERROR_CREATING_TMPFILE, errno));
    }
    SetColumns(worksheet_, formats.ColumnFormat(sheet_));
    // Before the cells: in constant-memory mode the autofilter refuses rows already written.
    SetViewAndPrinting(worksheet_);
  }

  // Writes the prepared worksheet's cells in the formats that formats has settled; gives up at
  // the next row once stop is set. Rows go out in ascending order, as the constant-memory mode
  // requires.
  void WriteCells(const CellFormats& formats, const std::atomic<bool>& stop) const {
    const CellStore& cells = sheet_.cells;
    QuotedTextRanges quoted;
    std::string text;
    std::string scratch;
    for (int row = 1; row <= cells.RowCount(); ++row) {
      if (stop.load(std::memory_order_relaxed)) {
        return;
      }
      const auto sheetRow = static_cast<lxw_row_t>(row - 1);
      const int width = cells.RowWidth(row);
      const bool bold = sheet_.settings.boldRows.contains(row);
      lxw_format* format = formats.Made(NumberFormat::General, bold, sheet_.centred);
      for (int column = 1; column <= width; ++column) {
        const CellValue value = cells.Get(row, column);
        const auto sheetColumn = static_cast<lxw_col_t>(column - 1);
        switch (value.kind) {
          case CellKind::Empty:
            break;
          case CellKind::Number:
            Check(worksheet_write_number(worksheet_, sheetRow, sheetColumn, value.number,
                                         formats.Made(value.format, bold, sheet_.centred)));
            break;
          case CellKind::QuotedText:
            quoted.Add(row, column);
            [[fallthrough]];
          case CellKind::Text:
            // The library writes the bytes it gets: a malformed or forbidden character would
            // make a file that no reader opens, and a NUL would cut the text short.
            text.assign(WorkbookText(value.text, scratch));
            Check(worksheet_write_string(worksheet_, sheetRow, sheetColumn, text.c_str(), format));
            break;
        }
      }
    }
    const std::string ranges = quoted.Finish();
    if (!ranges.empty()) {
      Check(worksheet_ignore_errors(worksheet_, LXW_IGNORE_NUMBER_STORED_AS_TEXT, ranges.c_str()));
    }
  }

 private:
  void Check(lxw_error error) const { CheckLibraryCall(error, path_); }

  // The panes, the autofilter and the print settings that differ from a new worksheet's.
  void SetViewAndPrinting(lxw_worksheet* worksheet) const {
    const SheetSettings& settings = sheet_.settings;
    if (settings.frozenRows > 0 || settings.frozenColumns > 0) {
      worksheet_freeze_panes(worksheet, static_cast<lxw_row_t>(settings.frozenRows),
                             static_cast<lxw_col_t>(settings.frozenColumns));
    }
    if (settings.autoFilter) {
      const CellRange& range = *settings.autoFilter;
      Check(worksheet_autofilter(worksheet, static_cast<lxw_row_t>(range.firstRow - 1),
                                 static_cast<lxw_col_t>(range.firstColumn - 1),
                                 static_cast<lxw_row_t>(range.lastRow - 1),
                                 static_cast<lxw_col_t>(range.lastColumn - 1)));
    }
    const PageSetup& page = settings.page;
    if (page.landscape) {
      worksheet_set_landscape(worksheet);
    }
    if (page.fitToPagesWide > 0) {
      worksheet_fit_to_pages(worksheet, static_cast<std::uint16_t>(page.fitToPagesWide), 0);
    }
    if (page.titleRows > 0) {
      Check(worksheet_repeat_rows(worksheet, 0, static_cast<lxw_row_t>(page.titleRows - 1)));
    }
  }

  // Columns with the same width and style form one range; ranges must not overlap. A centred
  // sheet styles every column up to XFD, so cells typed later into the file are centred too.
  void SetColumns(lxw_worksheet* worksheet, lxw_format* format) const {
    // Styled columns make the library widen the sheet's recorded dimension to them, which would
    // announce 16,384 columns to streaming readers; the dimension must cover the cells alone.
    const SheetDimension cellsOnly = SheetDimension::Of(worksheet);

    const ColumnWidths& widths = sheet_.widths;
    const int last = format != nullptr ? kMaxColumns : widths.LastSetColumn();
    int first = 1;
    while (first <= last) {
      const std::optional<double> width = widths.Get(first);
      int end = first;
      while (end < last && widths.Get(end + 1) == width) {
        ++end;
      }
      if (width || format != nullptr) {
        Check(worksheet_set_column(worksheet, static_cast<lxw_col_t>(first - 1),
                                   static_cast<lxw_col_t>(end - 1),
                                   width.value_or(LXW_DEF_COL_WIDTH), format));
      }
      first = end + 1;
    }

    cellsOnly.RestoreTo(worksheet);
  }

  const WorksheetContents& sheet_;
  const std::string& path_;
  lxw_worksheet* worksheet_ = nullptr;
};

class WorkbookWriter {
 public:
  WorkbookWriter(const std::vector<WorksheetContents>& sheets, const std::string& path)
      : sheets_(sheets), path_(path) {}

  void Write(const std::string& writePath, const std::string& folder) {
    std::string scratchFolder = folder;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratchFolder.data();
    options.use_zip64 = MayNeedZip64(sheets_) ? LXW_TRUE : LXW_FALSE;
    errno = 0;
    WorkbookHandle workbook(workbook_new_opt(writePath.c_str(), &options));
    if (!workbook) {
      throw SaveFailure(path_, LibraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED, errno));
    }
    CellFormats formats(workbook.get(), path_);
    std::vector<SheetWriter> writers;
    writers.reserve(sheets_.size());
    for (const WorksheetContents& sheet : sheets_) {
      writers.emplace_back(sheet, path_).Prepare(workbook.get(), formats);
    }
    formats.Settle(sheets_);
    WriteCells(writers, formats);
    SetProperties(workbook.get());
    errno = 0;
    const lxw_error closed = workbook_close(workbook.release());
    CheckLibraryCall(closed, path_);
  }

 private:
  // The first sheet's cells on this thread and the others' on a second one, when the system
  // gives one: each sheet's cells go to a file of its own, and most of a save is spent making
  // their text. The report's sheets are its rows and the files sheet, so the second thread
  // takes the files sheet off the first one's time.
  void WriteCells(const std::vector<SheetWriter>& writers, const CellFormats& formats) const {
    std::atomic<bool> stop{false};
    std::exception_ptr othersFailure;
    std::thread others;
    if (writers.size() > 1) {
      try {
        others = std::thread([&] {
          try {
            const ThreadNumberLocale locale(path_);
            for (std::size_t i = 1; i < writers.size(); ++i) {
              writers[i].WriteCells(formats, stop);
            }
          } catch (...) {
            othersFailure = std::current_exception();
            stop = true;
          }
        });
      } catch (const std::system_error&) {
        // No second thread: this one writes every sheet, as it would on one core.
      }
    }
    const std::size_t own = others.joinable() ? 1 : writers.size();
    std::exception_ptr ownFailure;
    try {
      for (std::size_t i = 0; i < own; ++i) {
        writers[i].WriteCells(formats, stop);
      }
    } catch (...) {
      ownFailure = std::current_exception();
      stop = true;
    }
    if (others.joinable()) {
      others.join();
    }
    if (ownFailure) {
      std::rethrow_exception(ownFailure);
    }
    if (othersFailure) {
      std::rethrow_exception(othersFailure);
    }
  }

  void SetProperties(lxw_workbook* workbook) const {
    // A file name is any bytes to the system, but the title must be text the file can hold.
    std::string scratch;
    std::string title(WorkbookText(base::StemOf(path_), scratch));
    lxw_doc_properties properties{};
    properties.title = title.data();
    CheckLibraryCall(workbook_set_properties(workbook, &properties), path_);
  }

  const std::vector<WorksheetContents>& sheets_;
  const std::string& path_;
};

}  // namespace

void SaveXlsx(const std::vector<WorksheetContents>& sheets, const std::string& path) {
  ReplacementFile file(path);
  {
    const LibraryScope scope(path);
    WorkbookWriter(sheets, path).Write(file.WritePath(), file.Folder());
  }
  file.Commit();
}

}  // namespace sheet

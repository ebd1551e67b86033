#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "invoice/document_kind.h"
#include "invoice/invoice_reader.h"
#include "sheet/date_time.h"

namespace invoice {

// One cell of an invoice's row as the layout makes it, before it is entered: a money number, a
// date, or the text after the column's rule.
struct RowCell {
  std::optional<double> number;
  std::optional<sheet::DateTime> date;
  std::string text;
};

// What one file gives before anything of the run's is touched: what it is, and for an invoice
// that gives a row its access key and its row's cells. Made without shared state, so that any
// thread may make it.
struct ParsedFile {
  // What the file is, as far as it could be read; an other document without label when it could
  // not be loaded.
  DocumentDescription description;
  // Why the file could not be read or located; nullopt when it was.
  std::optional<std::string> failure;
  // True for an invoice that gives a row (authorised, or of another status), once located.
  bool givesRow = false;
  // The access key without the blanks around it; "" for none.
  std::string key;
  // The row's cells in the layout's column order; empty when rowFailure says why none could be
  // made (an element that cannot be read), and for a file that gives no row.
  std::vector<RowCell> cells;
  std::optional<std::string> rowFailure;
};

// Loads a file through load into reader, classifies it and, for an invoice that gives a row,
// locates its fields and makes the row of layoutIndex. Every std::exception becomes failure (or
// rowFailure, for the row's cells alone); other throwables pass.
ParsedFile ParseFile(InvoiceReader& reader, const std::function<void()>& load, int layoutIndex);

}  // namespace invoice

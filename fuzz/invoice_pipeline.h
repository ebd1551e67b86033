#pragma once

#include <string>
#include <string_view>

#include "invoice/invoice_processor.h"
#include "invoice/invoice_reader.h"
#include "invoice/report_sheet.h"

namespace fuzzing {

// One invoice file's way into the report, from bytes to cells: load, field location, the row's
// texts, cell entry and the texts as a saved workbook would hold them. The document object, the
// worksheet and the row counters carry over from one call to the next, as they do in a run.
class InvoicePipeline {
 public:
  InvoicePipeline();
  ~InvoicePipeline();
  InvoicePipeline(const InvoicePipeline&) = delete;
  InvoicePipeline& operator=(const InvoicePipeline&) = delete;

  // Puts bytes (any, empty included) through the pipeline twice, in both layouts, and returns
  // the first property that did not hold, or "" when all held: a refusal's reason (the text the
  // user is shown) that is not valid UTF-8, a cell text that is not valid UTF-8 or holds a
  // character XML forbids (as read, or as a saved workbook would hold it), a failed file that left
  // cells in its data row, a text longer than a cell that was accepted, a short text refused, or a
  // second pass over the same bytes that ended differently. Crashes and sanitizer reports are the
  // caller's to catch.
  std::string Check(std::string_view bytes);

 private:
  struct Pass {
    bool written = false;
    std::string message;  // the refusal's reason, or ""
    std::string row;      // the row's cell texts, tab-separated
    std::string fault;    // the property this pass broke, or ""
  };
  Pass Process(int layout);
  std::string CheckCellEntry(std::string_view bytes) const;

  int descriptor_;
  std::string path_;
  invoice::InvoiceReader reader_;
  invoice::ReportSheet report_;
  invoice::InvoiceProcessor processor_;
};

}  // namespace fuzzing

#include "fuzz/invoice_pipeline.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>

#include "base/error.h"
#include "invoice/report_columns.h"
#include "sheet/server/cell_entry.h"
#include "sheet/server/memory_server.h"
#include "sheet/sheet_limits.h"

namespace fuzzing {
namespace {

// A worksheet is started afresh after this many rows, so that a long session stays small.
constexpr int kRowsPerWorksheet = 500;
// The widest layout: a failed file must leave all of these empty in its row.
constexpr int kWidestLayout = 29;

// Decodes the UTF-8 character at the start of text into codePoint; returns its length, or 0
// when text does not start with a well-formed, shortest-form sequence of a Unicode scalar value.
// Written apart from the code under test, so that the check does not share its mistakes.
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) {
    return 0;
  }
  codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  char32_t codePoint = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeUtf8(text.substr(i), codePoint);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

// Valid UTF-8 of characters that XML 1.0 allows; counts its UTF-16 code units.
bool IsXmlText(std::string_view text, std::size_t& units) {
  units = 0;
  char32_t c = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeUtf8(text.substr(i), c);
    const bool allowed =
        c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
    if (length == 0 || !allowed) {
      return false;
    }
    units += c >= 0x10000 ? 2 : 1;
    i += length;
  }
  return true;
}

// "" when the text that a saved workbook would hold for stored is valid there and fits a cell.
std::string CheckStoredText(std::string_view stored) {
  std::string scratch;
  const std::string_view saved = sheet::WorkbookText(stored, scratch);
  std::size_t units = 0;
  if (!IsXmlText(saved, units)) {
    return "a text for the workbook is not valid XML text";
  }
  if (units > static_cast<std::size_t>(sheet::kMaxCellTextLength)) {
    return "a text longer than a cell holds was accepted";
  }
  return "";
}

}  // namespace

InvoicePipeline::InvoicePipeline()
    : descriptor_(::memfd_create("nota.xml", MFD_CLOEXEC)),
      report_(sheet::MemoryServerFactory({','})),
      processor_(report_, reader_) {
  if (descriptor_ < 0) {
    throw std::runtime_error("memfd_create failed");
  }
  path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

InvoicePipeline::~InvoicePipeline() {
  ::close(descriptor_);
}

std::string InvoicePipeline::Check(std::string_view bytes) {
  if (::ftruncate(descriptor_, 0) != 0 ||
      ::pwrite(descriptor_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write the input file");
  }
  if (report_.Attached() && report_.Linha() > kRowsPerWorksheet) {
    report_.Discard();
  }
  const Pass first = Process(invoice::kAnalyticLayout);
  const Pass synthetic = Process(invoice::kSyntheticLayout);
  const Pass again = Process(invoice::kAnalyticLayout);
  for (const Pass* pass : {&first, &synthetic, &again}) {
    if (!pass->fault.empty()) {
      return pass->fault;
    }
  }
  if (again.written != first.written || again.message != first.message || again.row != first.row) {
    return "the same file gave another result the second time: \"" + first.message + "\" then \"" +
           again.message + "\"";
  }
  return CheckCellEntry(bytes);
}

InvoicePipeline::Pass InvoicePipeline::Process(int layout) {
  // Each pass is a run of its own: the same invoice again is no copy of itself.
  processor_.StartRun();
  Pass pass;
  const invoice::FileOutcome outcome = processor_.PProcessarXML(path_, layout);
  pass.written = outcome.written;
  pass.message = outcome.refusal.value_or("");
  if (!IsValidUtf8(pass.message)) {
    pass.fault = "a refusal's reason is not valid UTF-8: " + pass.message;
    return pass;
  }
  if (!report_.Attached()) {
    return pass;
  }
  sheet::Worksheet& sheet = report_.Worksheet();
  if (!pass.written) {
    for (int column = 1; column <= kWidestLayout; ++column) {
      if (!sheet.CellText(report_.Linha(), column).empty()) {
        pass.fault = "a failed file left a cell in its data row: " + pass.message;
        return pass;
      }
    }
    return pass;
  }
  for (const invoice::ReportColumn& column : invoice::ReportColumns(layout)) {
    const std::string text = sheet.CellText(report_.Linha() - 1, column.column);
    std::size_t units = 0;
    if (!IsXmlText(text, units)) {
      pass.fault = "the loader let a character that XML forbids into a value";
    } else if (std::string fault = CheckStoredText(text); !fault.empty()) {
      pass.fault = fault;
    }
    pass.row += text;
    pass.row += '\t';
  }
  return pass;
}

std::string InvoicePipeline::CheckCellEntry(std::string_view bytes) const {
  for (const char separator : {',', '.'}) {
    try {
      const sheet::CellValue value = sheet::EnterCellText(bytes, separator);
      if (value.kind == sheet::CellKind::Text || value.kind == sheet::CellKind::QuotedText) {
        if (std::string fault = CheckStoredText(value.text); !fault.empty()) {
          return fault;
        }
      }
      sheet::CellValueText(value, separator);
    } catch (const base::Error&) {
      // Only a text that may be too long for a cell is refused.
      if (bytes.size() <= static_cast<std::size_t>(sheet::kMaxCellTextLength) / 2) {
        return "a short text was refused by cell entry";
      }
    }
  }
  return {};
}

}  // namespace fuzzing

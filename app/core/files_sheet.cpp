#include "app/core/files_sheet.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/core/notices.h"
#include "invoice/report_columns.h"

namespace app {
namespace {

enum Column : int {
  kName = 1,
  kSituation,
  kKey,
  kNumber,
  kModel,
  kIssued,
  kTotal,
  kDetail,
};

constexpr double kNameWidth = 40;
constexpr double kKeyWidth = 50;
constexpr double kShortWidth = 12;
constexpr double kIssuedWidth = 28;
constexpr double kDetailWidth = 80;

}  // namespace

FilesSheet::FilesSheet(std::shared_ptr<sheet::Worksheet> worksheet)
    : worksheet_(std::move(worksheet)) {
  const std::vector<std::string> headers = notices::FilesSheetHeaders();
  for (std::size_t i = 0; i < headers.size(); ++i) {
    worksheet_->SetCellText(1, static_cast<int>(i) + 1, headers[i]);
  }
  worksheet_->SetRowBold(1, true);
  worksheet_->FreezePanes(1, 0);
  const double widths[] = {kNameWidth,  kShortWidth * 2, kKeyWidth,   kShortWidth,
                           kShortWidth, kIssuedWidth,    kShortWidth, kDetailWidth};
  for (int column = kName; column <= kDetail; ++column) {
    worksheet_->SetColumnWidth(column, widths[column - 1]);
  }
}

void FilesSheet::Write(int row, const FileEntry& entry) {
  sheet::Worksheet& worksheet = *worksheet_;
  worksheet.SetCellText(row, kName, entry.fileName);
  worksheet.SetCellText(row, kKey, entry.accessKey);
  worksheet.SetCellText(row, kNumber, entry.listing.number);
  worksheet.SetCellText(row, kModel, entry.listing.model);
  worksheet.SetCellText(row, kIssued, entry.listing.issued);
  if (const std::optional<double> total = invoice::MoneyValue(entry.listing.total);
      total && !entry.listing.total.empty()) {
    worksheet.SetCellNumber(row, kTotal, *total, sheet::NumberFormat::TwoDecimals);
  } else {
    worksheet.SetCellText(row, kTotal, entry.listing.total);
  }
  Revise(row, entry.situation, entry.label, entry.detail);
}

void FilesSheet::Revise(int row, FileSituation situation, const std::string& label,
                        const std::string& detail) {
  worksheet_->SetCellText(row, kSituation, notices::SituationText(situation, label));
  worksheet_->SetCellText(row, kDetail, detail);
}

void FilesSheet::Close(int lastRow) {
  worksheet_->SetAutoFilter(1, kName, lastRow, kDetail);
}

}  // namespace app

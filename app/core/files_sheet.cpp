#include "app/core/files_sheet.h"

#include <optional>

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

void WriteFilesSheet(sheet::Worksheet& worksheet, const std::vector<FileEntry>& entries) {
  const std::vector<std::string> headers = notices::FilesSheetHeaders();
  for (std::size_t i = 0; i < headers.size(); ++i) {
    worksheet.SetCellText(1, static_cast<int>(i) + 1, headers[i]);
  }
  worksheet.SetRowBold(1, true);
  worksheet.FreezePanes(1, 0);
  const double widths[] = {kNameWidth,  kShortWidth * 2, kKeyWidth,   kShortWidth,
                           kShortWidth, kIssuedWidth,    kShortWidth, kDetailWidth};
  for (int column = kName; column <= kDetail; ++column) {
    worksheet.SetColumnWidth(column, widths[column - 1]);
  }
  int row = 1;
  for (const FileEntry& entry : entries) {
    ++row;
    worksheet.SetCellText(row, kName, entry.fileName);
    worksheet.SetCellText(row, kSituation, notices::SituationText(entry.situation, entry.label));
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
    worksheet.SetCellText(row, kDetail, entry.detail);
  }
  worksheet.SetAutoFilter(1, kName, row, kDetail);
}

}  // namespace app

#include "app/core/path_choosers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/core/notices.h"

namespace app {

std::string ProposedReportName(const std::tm& localMoment) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d-%02d", localMoment.tm_mday,
                localMoment.tm_mon + 1, localMoment.tm_year + 1900, localMoment.tm_hour,
                localMoment.tm_min);
  return std::string("Relatorio de XMLs - ") + stamp;
}

SaveDialogOptions ReportSaveDialogOptions(const std::tm& localMoment) {
  return {
      {"Arquivos xlsx (*.xlsx)", "Todos os arquivos (*.*)"},
      "xlsx",
      ProposedReportName(localMoment),
      {},
  };
}

std::string StartingFolder(const std::string& remembered) {
  std::error_code error;
  if (remembered.empty() || !std::filesystem::is_directory(remembered, error)) {
    return {};
  }
  return remembered;
}

PathChoosers::PathChoosers(MainView& view, std::function<std::tm()> clock)
    : view_(view), clock_(std::move(clock)) {}

void PathChoosers::btnXMLClick() {
  if (const auto folder = view_.ChooseFolder("Selecione uma Pasta", StartingFolder(lastFolder_))) {
    lastFolder_ = *folder;
    view_.SetCaminhoXML(*folder);
  } else {
    view_.Notify(notices::NoFolderChosen());
  }
}

void PathChoosers::btnCaminhoExcelClick() {
  SaveDialogOptions options = ReportSaveDialogOptions(clock_());
  options.startFolder = StartingFolder(lastReportFolder_);
  if (const auto path = view_.ChooseSaveFile(options)) {
    lastReportFolder_ = std::filesystem::path(*path).parent_path().string();
    view_.SetCaminhoExcel(*path);
  }
}

}  // namespace app

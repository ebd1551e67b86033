#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "app/core/local_time.h"
#include "app/core/main_view.h"

namespace app {

// The proposed report name for a local moment: "Relatorio de XMLs - dd-mm-yyyy hh-nn", with no
// extension (the save dialog's default extension completes it).
std::string ProposedReportName(const std::tm& localMoment);

// How the save dialog is set up for a report chosen at localMoment: the xlsx and all-files
// filters in this order, the default extension "xlsx" and the proposed report name.
SaveDialogOptions ReportSaveDialogOptions(const std::tm& localMoment);

// The folder a chooser opens in: remembered while it is still a folder, otherwise empty (the
// user's home folder).
std::string StartingFolder(const std::string& remembered);

// The two chooser buttons of the main window, which fill the path fields and nothing else. Each
// opens where its last choice in this window was; nothing is kept beyond the window.
class PathChoosers {
 public:
  // clock gives the local moment whose minute names the proposed report.
  PathChoosers(MainView& view, std::function<std::tm()> clock = LocalNow);

  // Picks the invoice folder, starting in the one chosen last; a cancelled choice shows the
  // "Aviso" box and keeps the field.
  void btnXMLClick();
  // Picks the report path in the save dialog, starting in the folder of the report chosen last;
  // a cancelled choice changes nothing.
  void btnCaminhoExcelClick();

 private:
  MainView& view_;
  std::function<std::tm()> clock_;
  std::string lastFolder_;
  std::string lastReportFolder_;
};

}  // namespace app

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

// The two chooser buttons of the main window, which fill the path fields and nothing else.
class PathChoosers {
 public:
  // clock gives the local moment whose minute names the proposed report.
  PathChoosers(MainView& view, std::function<std::tm()> clock = LocalNow);

  // Picks the invoice folder; a cancelled choice shows the "Aviso" box and keeps the field.
  void btnXMLClick();
  // Picks the report path in the save dialog; a cancelled choice changes nothing.
  void btnCaminhoExcelClick();

 private:
  MainView& view_;
  std::function<std::tm()> clock_;
};

}  // namespace app

#pragma once

#include <string>

#include "invoice/processing_view.h"

namespace app {

// What the extraction run needs from whatever starts it: the window, or the batch command's
// terminal.
class RunView : public invoice::ProcessingView {
 public:
  // The texts of the invoice folder field and of the report path field, as they stand.
  virtual std::string CaminhoXML() = 0;
  virtual std::string CaminhoExcel() = 0;
  // Empties the report path, then the folder path, then selects the analytic layout.
  virtual void PLimpaCampos() = 0;

  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;

  // The general error handler: the message in an error box.
  virtual void ShowError(const std::string& message) = 0;

  // The end of a run that did not export every file: text (the counts) in a box captioned
  // "Alerta", with details (a line per refused file and its reason) that the user may expand.
  virtual void ShowRunSummary(const std::string& text, const std::string& details) = 0;
};

}  // namespace app

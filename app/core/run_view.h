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
};

}  // namespace app

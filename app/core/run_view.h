#pragma once

#include <string>

#include "app/core/notice.h"

namespace app {

// What the extraction run needs from whatever starts it: the window, or the batch command's
// terminal.
class RunView {
 public:
  virtual ~RunView() = default;

  // The texts of the invoice folder field and of the report path field, as they stand.
  virtual std::string CaminhoXML() = 0;
  virtual std::string CaminhoExcel() = 0;
  // The selected item of the layout choice: 0 analytic, 1 synthetic; read each time it matters.
  virtual int LayoutIndex() = 0;
  // True when the run reads the folder's subfolders and ZIP archives too; false (today's listing,
  // the folder's own "*.xml" entries) for a view without the option.
  virtual bool IncludeSubfolders() { return false; }
  // Empties the report path, then the folder path, then selects the analytic layout.
  virtual void PLimpaCampos() = 0;

  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  // A position past the maximum shows a full bar.
  virtual void SetProgressPosition(int position) = 0;

  // Called on the run's thread between files: a window answers the events waiting for it, with
  // its controls disabled, so that the system sees it respond (a close request among them goes
  // to ExtractionRun::DeferClose); nothing for a front end that has no events.
  virtual void AnswerPendingEvents() = 0;

  // Shows the notice (modally, in a window) and returns what the user answered.
  virtual NoticeReply Notify(const Notice& notice) = 0;
};

}  // namespace app

#pragma once

#include <string>

#include "invoice/message_box.h"

namespace invoice {

// What per-invoice processing needs from the main window.
class ProcessingView {
 public:
  virtual ~ProcessingView() = default;
  // The selected item of the layout choice: 0 analytic, 1 synthetic; read each time it matters.
  virtual int LayoutIndex() = 0;
  virtual int ProgressPosition() = 0;
  virtual void SetProgressPosition(int position) = 0;
  // A modal message box with caption and form; returns the answer (Ok for the OK-only forms).
  virtual BoxAnswer MessageBox(const std::string& text, const std::string& caption,
                               BoxKind kind) = 0;
  // The simple message dialog: the text and one OK button, with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The simple message dialog for a file of the run that gave no row: text ("Ocorreu um erro: "
  // and the reason) naming the file at path. Returns true when the user asked to be shown no
  // further file errors in this run.
  virtual bool ShowFileError(const std::string& path, const std::string& text) = 0;
};

}  // namespace invoice

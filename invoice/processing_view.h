#pragma once

#include <string>

namespace invoice {

// Flags values of the run's modal boxes: caption "Alerta" (information, OK), "Aviso" (warning,
// OK) and "Confirme" (question, Yes and No), and the answer that Yes gives.
enum MessageBoxFlags : int {
  kInformationOk = 64,
  kWarningOk = 48,
  kQuestionYesNo = 36,
};
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// What per-invoice processing needs from the main window.
class ProcessingView {
 public:
  virtual ~ProcessingView() = default;
  // The selected item of the layout choice: 0 analytic, 1 synthetic; read each time it matters.
  virtual int LayoutIndex() = 0;
  virtual int ProgressPosition() = 0;
  virtual void SetProgressPosition(int position) = 0;
  // A modal message box with caption and flags value; returns the answer (6 for Yes).
  virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
  // The simple message dialog: the text and one OK button, with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace invoice

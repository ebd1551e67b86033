#pragma once

#include <cstdio>
#include <string>

#include "app/core/run_view.h"

namespace app {

// The main window played on a terminal: the paths and layout come from the command line, every
// box becomes one line on the error stream, every question is answered No.
class TerminalView : public RunView {
 public:
  // showProgress draws a "done of total" line, for when errors is a terminal.
  TerminalView(std::string folder, std::string report, int layoutIndex, std::FILE* errors,
               bool showProgress);

  int LayoutIndex() override { return layoutIndex_; }
  int ProgressPosition() override { return progress_; }
  void SetProgressPosition(int position) override;
  invoice::BoxAnswer MessageBox(const std::string& text, const std::string& caption,
                                invoice::BoxKind kind) override;
  void ShowMessage(const std::string& text) override;
  // The file's path, then the text on the same line; never asks to hide later errors.
  bool ShowFileError(const std::string& path, const std::string& text) override;
  std::string CaminhoXML() override { return folder_; }
  std::string CaminhoExcel() override { return report_; }
  void PLimpaCampos() override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
  void ShowError(const std::string& message) override;
  // The text alone: every refused file had its own line already.
  void ShowRunSummary(const std::string& text, const std::string& details) override;

 private:
  void Line(const std::string& text);
  void EndProgressLine();

  std::string folder_;
  std::string report_;
  int layoutIndex_;
  std::FILE* errors_;
  bool showProgress_;
  int progress_ = 0;
  int maximum_ = 0;
  bool progressLineOpen_ = false;
  int printedPosition_ = 0;
};

}  // namespace app

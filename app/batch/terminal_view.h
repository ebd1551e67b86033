#pragma once

#include <cstdio>
#include <string>

#include "app/core/run_view.h"

namespace app {

// The main window played on a terminal: the paths and layout come from the command line, every
// notice becomes its one line on the error stream, every question is answered No.
class TerminalView : public RunView {
 public:
  // showProgress draws a "done of total" line, for when errors is a terminal.
  TerminalView(std::string folder, std::string report, int layoutIndex, std::FILE* errors,
               bool showProgress);

  std::string CaminhoXML() override { return folder_; }
  std::string CaminhoExcel() override { return report_; }
  int LayoutIndex() override { return layoutIndex_; }
  bool IncludeSubfolders() override { return includeSubfolders_; }
  // Whether the run reads subfolders and ZIP archives too; off until set.
  void SetIncludeSubfolders(bool include) { includeSubfolders_ = include; }
  void PLimpaCampos() override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
  void SetProgressPosition(int position) override;
  void AnswerPendingEvents() override {}
  // The notice's line (see NoticeLine); never asks to hide later file errors.
  NoticeReply Notify(const Notice& notice) override;

 private:
  void EndProgressLine();

  std::string folder_;
  std::string report_;
  int layoutIndex_;
  bool includeSubfolders_ = false;
  std::FILE* errors_;
  bool showProgress_;
  int maximum_ = 0;
  bool progressLineOpen_ = false;
  int printedPosition_ = 0;
};

}  // namespace app

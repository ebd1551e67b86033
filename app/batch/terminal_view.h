#pragma once

#include <cstdio>
#include <string>

#include "app/core/main_view.h"

namespace app {

// The main window played on a terminal: the paths and layout come from the command line, every
// box becomes one line on the error stream, the offer to open the report is answered No.
class TerminalView : public MainView {
 public:
  // showProgress draws a "done of total" line, for when errors is a terminal.
  TerminalView(std::string folder, std::string report, int layoutIndex, std::FILE* errors,
               bool showProgress);

  int LayoutIndex() override { return layoutIndex_; }
  int ProgressPosition() override { return progress_; }
  void SetProgressPosition(int position) override;
  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  void ShowMessage(const std::string& text) override;
  std::string CaminhoXML() override { return folder_; }
  std::string CaminhoExcel() override { return report_; }
  void SetCaminhoXML(const std::string& text) override { folder_ = text; }
  void SetCaminhoExcel(const std::string& text) override { report_ = text; }
  void PHabilitaCampos(bool) override {}
  void PLimpaCampos() override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
  void ShowError(const std::string& message) override;
  void OpenWithShell(const std::string&) override {}
  std::optional<std::string> ChooseFolder(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const SaveDialogOptions&) override {
    return std::nullopt;
  }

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

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "invoice/processing_view.h"

namespace app {

// What the save dialog is told before it is shown.
struct SaveDialogOptions {
  // The file types offered, in order, each naming its pattern in parentheses ("Arquivos xlsx
  // (*.xlsx)"); the first is preselected.
  std::vector<std::string> filters;
  // Appended with a "." to a name accepted without an extension.
  std::string defaultExtension;
  std::string proposedName;
};

// The main window as the run and the choosers see it: the window implements it with widgets,
// the batch command with a terminal, tests with a scripted double.
class MainView : public invoice::ProcessingView {
 public:
  // The texts of the invoice folder field and of the report path field, as they stand.
  virtual std::string CaminhoXML() = 0;
  virtual std::string CaminhoExcel() = 0;
  virtual void SetCaminhoXML(const std::string& text) = 0;
  virtual void SetCaminhoExcel(const std::string& text) = 0;

  // Enables or disables both path fields, the layout choice and the extract button.
  virtual void PHabilitaCampos(bool VfCondicao) = 0;
  // Empties the report path, then the folder path, then selects the analytic layout.
  virtual void PLimpaCampos() = 0;

  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;

  // The general error handler: the message in an error box.
  virtual void ShowError(const std::string& message) = 0;
  // Asks the desktop to open the file with its associated program; the outcome is ignored.
  virtual void OpenWithShell(const std::string& path) = 0;

  // A new folder-picking dialog with the given title; nullopt when cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& title) = 0;
  // The window's save dialog, set up anew with options; nullopt when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const SaveDialogOptions& options) = 0;
};

}  // namespace app

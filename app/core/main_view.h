#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/run_view.h"

namespace app {

// What the save dialog is told before it is shown.
struct SaveDialogOptions {
  // The file types offered, in order, each naming its pattern in parentheses ("Arquivos xlsx
  // (*.xlsx)"); the first is preselected.
  std::vector<std::string> filters;
  // Appended with a "." to a name accepted without an extension.
  std::string defaultExtension;
  std::string proposedName;
  // The folder the dialog opens in; empty for the user's home folder.
  std::string startFolder;
};

// The parts of the main window that only a window has: controls to enable, path fields to fill,
// file choosers and the desktop's shell.
class WindowView {
 public:
  virtual ~WindowView() = default;

  virtual void SetCaminhoXML(const std::string& text) = 0;
  virtual void SetCaminhoExcel(const std::string& text) = 0;

  // Enables or disables both path fields, the layout choice and the extract button.
  virtual void PHabilitaCampos(bool VfCondicao) = 0;

  // Asks the desktop to open the file with its associated program; false when it cannot.
  virtual bool OpenWithShell(const std::string& path) = 0;

  // A new folder-picking dialog with the given title, opening in startFolder (the user's home
  // folder when empty); nullopt when cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& startFolder) = 0;
  // The window's save dialog, set up anew with options; nullopt when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const SaveDialogOptions& options) = 0;
};

// The main window as the run and the choosers see it: the window implements it with widgets,
// tests with a scripted double.
class MainView : public RunView, public WindowView {};

// The window of a run that has none (the batch command): it sets nothing, every chooser is
// cancelled, and it opens nothing.
WindowView& NoWindow();

}  // namespace app

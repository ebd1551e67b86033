#pragma once

#include <windows.h>
// windows.h names its ANSI/wide pair with a macro that would rename the view's method.
#undef MessageBox

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "invoice/message_box.h"

namespace app {

// How the save dialog is set up before it is shown.
struct SaveFileRequest {
  // The file types offered, in order, as (name, pattern); the first is preselected.
  std::vector<std::pair<std::string, std::string>> fileTypes;
  // Appended with a "." to a name accepted without an extension.
  std::string defaultExtension;
  std::string fileName;
  // The folder the dialog opens in.
  std::string folder;
  // Asks before a chosen existing file is replaced.
  bool confirmOverwrite = true;
};

// Every modal box, file dialog and shell call of the Windows window, so that tests can answer
// them without a human. Texts are UTF-8; owner is the window the box is modal over.
class Win32Dialogs {
 public:
  virtual ~Win32Dialogs() = default;
  // A message box with caption and form (its flags); returns the answer (Ok for the OK-only
  // forms).
  virtual invoice::BoxAnswer Box(HWND owner, const std::string& text, const std::string& caption,
                                 invoice::BoxKind kind) = 0;
  // The simple message dialog: the text, one OK button, the program's title as caption.
  virtual void ShowMessage(HWND owner, const std::string& text) = 0;
  // The simple message dialog for a file that gave no row, with a check box to show no further
  // file errors in this run; true when the user ticked it.
  virtual bool ShowFileError(HWND owner, const std::string& text) = 0;
  // An information box with caption and text whose details (one line per refused file) the user
  // may expand; no details part when details is empty.
  virtual void ShowSummary(HWND owner, const std::string& caption, const std::string& text,
                           const std::string& details) = 0;
  // The general error handler's box: the message with an error icon and OK.
  virtual void ShowError(HWND owner, const std::string& message) = 0;
  // A new folder-picking dialog with title, opening in startFolder; the chosen folder, or
  // nullopt when cancelled.
  virtual std::optional<std::string> ChooseFolder(HWND owner, const std::string& title,
                                                  const std::string& startFolder) = 0;
  // The save dialog set up as request says; the chosen file, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(HWND owner, const SaveFileRequest& request) = 0;
  // Opens the file with the program associated with its kind; false when none could open it.
  virtual bool OpenFile(const std::string& path) = 0;
};

}  // namespace app

#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/notice.h"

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
  // The notice's box, modal over owner; returns what the user answered.
  virtual NoticeReply Notify(HWND owner, const Notice& notice) = 0;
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

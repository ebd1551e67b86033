#pragma once

#include "app/windows/win32_dialogs.h"

namespace app {

// The system's own boxes and dialogs. Needs the component object model initialised on the
// calling thread.
class SystemDialogs : public Win32Dialogs {
 public:
  // A message box with the notice's icon and buttons; a task dialog when the notice has details
  // to expand or a check box.
  NoticeReply Notify(HWND owner, const Notice& notice) override;
  std::optional<std::string> ChooseFolder(HWND owner, const std::string& title,
                                          const std::string& startFolder) override;
  std::optional<std::string> ChooseSaveFile(HWND owner, const SaveFileRequest& request) override;
  bool OpenFile(const std::string& path) override;
};

}  // namespace app

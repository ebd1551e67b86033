#pragma once

#include "app/windows/win32_dialogs.h"

namespace app {

// The system's own boxes and dialogs. Needs the component object model initialised on the
// calling thread.
class SystemDialogs : public Win32Dialogs {
 public:
  invoice::BoxAnswer Box(HWND owner, const std::string& text, const std::string& caption,
                         invoice::BoxKind kind) override;
  void ShowMessage(HWND owner, const std::string& text) override;
  bool ShowFileError(HWND owner, const std::string& text) override;
  void ShowSummary(HWND owner, const std::string& caption, const std::string& text,
                   const std::string& details) override;
  void ShowError(HWND owner, const std::string& message) override;
  std::optional<std::string> ChooseFolder(HWND owner, const std::string& title,
                                          const std::string& startFolder) override;
  std::optional<std::string> ChooseSaveFile(HWND owner, const SaveFileRequest& request) override;
  bool OpenFile(const std::string& path) override;
};

}  // namespace app

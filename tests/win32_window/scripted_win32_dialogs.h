#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/windows/win32_dialogs.h"
#include "notice_record.h"

// Answers the Windows window's boxes and dialogs from a script and records each of them, in the
// same words as the Linux window's double.
class ScriptedWin32Dialogs : public app::Win32Dialogs {
 public:
  std::vector<std::string> shown;         // every notice, as a window shows it (see NoticeRecord)
  std::deque<app::NoticeButton> answers;  // of Yes/No notices; No when empty
  std::deque<std::optional<std::string>> folders;
  std::deque<std::optional<std::string>> saveFiles;
  std::vector<std::string> folderTitles;
  std::vector<std::string> folderStarts;
  std::vector<app::SaveFileRequest> saveDialogs;
  std::vector<std::string> summaryDetails;
  std::vector<std::string> opened;
  std::vector<HWND> owners;       // the window each box and dialog was modal over
  std::function<void()> onShown;  // called at every box, while it would be on screen

  app::NoticeReply Notify(HWND owner, const app::Notice& notice) override {
    if (notice.optOut.empty() && !notice.details.empty()) {
      summaryDetails.push_back(notice.details);
    }
    Show(owner, Recorded(notice, NoticeRecord::AsAWindowShowsIt));
    return ScriptedReply(notice, answers, false);
  }
  std::optional<std::string> ChooseFolder(HWND owner, const std::string& title,
                                          const std::string& startFolder) override {
    owners.push_back(owner);
    folderTitles.push_back(title);
    folderStarts.push_back(startFolder);
    return TakeNext(folders);
  }
  std::optional<std::string> ChooseSaveFile(HWND owner,
                                            const app::SaveFileRequest& request) override {
    owners.push_back(owner);
    saveDialogs.push_back(request);
    return TakeNext(saveFiles);
  }
  bool OpenFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }

 private:
  void Show(HWND owner, const std::string& entry) {
    owners.push_back(owner);
    shown.push_back(entry);
    if (onShown) {
      onShown();
    }
  }
};

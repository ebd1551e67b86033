#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "answer_queue.h"
#include "app/windows/win32_dialogs.h"

// Answers the Windows window's boxes and dialogs from a script and records each of them, in the
// same words as the Linux window's double.
class ScriptedWin32Dialogs : public app::Win32Dialogs {
 public:
  std::vector<std::string> shown;  // "caption|flags|text" for boxes, "message|text", "error|text"
  std::deque<invoice::BoxAnswer> answers;  // of Yes/No boxes; No when empty
  std::deque<std::optional<std::string>> folders;
  std::deque<std::optional<std::string>> saveFiles;
  std::vector<std::string> folderTitles;
  std::vector<std::string> folderStarts;
  std::vector<app::SaveFileRequest> saveDialogs;
  std::vector<std::string> summaryDetails;
  std::vector<std::string> opened;
  std::vector<HWND> owners;       // the window each box and dialog was modal over
  std::function<void()> onShown;  // called at every box, while it would be on screen

  invoice::BoxAnswer Box(HWND owner, const std::string& text, const std::string& caption,
                         invoice::BoxKind kind) override {
    Show(owner, caption + "|" + std::to_string(static_cast<int>(kind)) + "|" + text);
    if (kind != invoice::BoxKind::QuestionYesNo) {
      return invoice::BoxAnswer::Ok;
    }
    return TakeNext(answers, invoice::BoxAnswer::No);
  }
  void ShowMessage(HWND owner, const std::string& text) override { Show(owner, "message|" + text); }
  bool ShowFileError(HWND owner, const std::string& text) override {
    Show(owner, "message|" + text);
    return false;
  }
  void ShowSummary(HWND owner, const std::string& caption, const std::string& text,
                   const std::string& details) override {
    summaryDetails.push_back(details);
    Show(owner, "summary|" + caption + "|" + text);
  }
  void ShowError(HWND owner, const std::string& message) override {
    Show(owner, "error|" + message);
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

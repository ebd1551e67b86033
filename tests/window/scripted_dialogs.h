#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "app/dialogs.h"

// Answers the window's boxes and dialogs from a script and records each of them.
class ScriptedDialogs : public app::Dialogs {
 public:
  struct SaveDialogSeen {
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    QStringList selectedFiles;
    bool confirmsOverwrite = true;
  };

  QStringList shown;        // "caption|flags|text" for boxes, "message|text", "error|text"
  std::deque<int> answers;  // of Yes/No boxes; No when empty
  std::deque<std::optional<QString>> folders;
  std::deque<std::optional<QString>> saveFiles;
  QStringList folderTitles;
  std::vector<SaveDialogSeen> saveDialogs;
  QStringList opened;
  std::function<void()> onShown;  // called at every box, while it would be on screen

  int MessageBox(QWidget*, const QString& text, const QString& caption, int flags) override {
    Show(caption + "|" + QString::number(flags) + "|" + text);
    if (flags == 36 && !answers.empty()) {
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return flags == 36 ? 7 : 1;
  }
  void ShowMessage(QWidget*, const QString& text) override { Show("message|" + text); }
  void ShowError(QWidget*, const QString& message) override { Show("error|" + message); }
  std::optional<QString> ChooseFolder(QWidget*, const QString& title) override {
    folderTitles << title;
    return Next(folders);
  }
  std::optional<QString> ChooseSaveFile(QFileDialog& dialog) override {
    saveDialogs.push_back({dialog.nameFilters(), dialog.selectedNameFilter(),
                           dialog.defaultSuffix(), dialog.selectedFiles(),
                           !dialog.testOption(QFileDialog::DontConfirmOverwrite)});
    return Next(saveFiles);
  }
  void OpenFile(const QString& path) override { opened << path; }

 private:
  void Show(const QString& entry) {
    shown << entry;
    if (onShown) {
      onShown();
    }
  }
  static std::optional<QString> Next(std::deque<std::optional<QString>>& queue) {
    if (queue.empty()) {
      return std::nullopt;
    }
    auto next = queue.front();
    queue.pop_front();
    return next;
  }
};

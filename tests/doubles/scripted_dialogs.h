#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "answer_queue.h"
#include "app/qt/dialogs.h"

// Answers the window's boxes and dialogs from a script and records each of them.
class ScriptedDialogs : public app::Dialogs {
 public:
  struct SaveDialogSeen {
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    QStringList selectedFiles;
    QString directory;
    bool confirmsOverwrite = true;
    bool native = true;
  };

  QStringList shown;  // "caption|flags|text" for boxes, "message|text", "error|text"
  std::deque<invoice::BoxAnswer> answers;  // of Yes/No boxes; No when empty
  std::deque<std::optional<QString>> folders;
  std::deque<std::optional<QString>> saveFiles;
  QStringList folderTitles;
  QStringList folderStarts;
  std::vector<SaveDialogSeen> saveDialogs;
  QStringList opened;
  int fileErrorsShown = 0;
  int hideFileErrorsAfter = 0;  // ticks "show no more" at that many file errors; 0 never
  QStringList summaryDetails;
  bool openSucceeds = true;
  std::function<void()> onShown;  // called at every box, while it would be on screen

  invoice::BoxAnswer MessageBox(QWidget*, const QString& text, const QString& caption,
                                invoice::BoxKind kind) override {
    Show(caption + "|" + QString::number(static_cast<int>(kind)) + "|" + text);
    if (kind != invoice::BoxKind::QuestionYesNo) {
      return invoice::BoxAnswer::Ok;
    }
    return TakeNext(answers, invoice::BoxAnswer::No);
  }
  void ShowMessage(QWidget*, const QString& text) override { Show("message|" + text); }
  bool ShowFileError(QWidget*, const QString& text) override {
    Show("message|" + text);
    ++fileErrorsShown;
    return hideFileErrorsAfter > 0 && fileErrorsShown >= hideFileErrorsAfter;
  }
  void ShowSummary(QWidget*, const QString& caption, const QString& text,
                   const QString& details) override {
    summaryDetails << details;
    Show("summary|" + caption + "|" + text);
  }
  void ShowError(QWidget*, const QString& message) override { Show("error|" + message); }
  std::optional<QString> ChooseFolder(QWidget*, const QString& title,
                                      const QString& startFolder) override {
    folderTitles << title;
    folderStarts << startFolder;
    return TakeNext(folders);
  }
  std::optional<QString> ChooseSaveFile(QFileDialog& dialog) override {
    saveDialogs.push_back({dialog.nameFilters(), dialog.selectedNameFilter(),
                           dialog.defaultSuffix(), dialog.selectedFiles(),
                           dialog.directory().absolutePath(),
                           !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                           !dialog.testOption(QFileDialog::DontUseNativeDialog)});
    return TakeNext(saveFiles);
  }
  bool OpenFile(const QString& path) override {
    opened << path;
    return openSucceeds;
  }

 private:
  void Show(const QString& entry) {
    shown << entry;
    if (onShown) {
      onShown();
    }
  }
};

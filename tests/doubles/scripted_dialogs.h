#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "app/qt/dialogs.h"
#include "notice_record.h"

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

  QStringList shown;                      // every notice, as a window shows it (see NoticeRecord)
  std::deque<app::NoticeButton> answers;  // of Yes/No notices; No when empty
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

  app::NoticeReply Notify(QWidget*, const app::Notice& notice) override {
    const bool fileError = !notice.optOut.empty();
    if (fileError) {
      ++fileErrorsShown;
    } else if (!notice.details.empty()) {
      summaryDetails << QString::fromStdString(notice.details);
    }
    Show(QString::fromStdString(Recorded(notice, NoticeRecord::AsAWindowShowsIt)));
    return ScriptedReply(
        notice, answers,
        fileError && hideFileErrorsAfter > 0 && fileErrorsShown >= hideFileErrorsAfter);
  }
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

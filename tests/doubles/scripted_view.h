#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/main_view.h"
#include "notice_record.h"

// A main window without widgets: it keeps the field texts and control states, answers every
// notice from a script and logs every call in order.
class ScriptedView : public app::MainView {
 public:
  std::string folder, report;
  int layout = 0;
  bool subfolders = false;
  int position = 0, maximum = 0;
  bool fieldsEnabled = false, progressVisible = false;
  std::vector<std::string> log;       // every call, in order
  std::vector<std::string> messages;  // every notice, as the run tells it (see NoticeRecord)
  std::vector<int> positionsSet;
  std::deque<app::NoticeButton> answers;  // answers of Yes/No notices; No when empty
  std::deque<std::optional<std::string>> folders, saveFiles;
  std::vector<std::string> folderStarts;  // the starting folder of each folder dialog
  std::vector<app::SaveDialogOptions> saveOptions;
  std::vector<std::string> opened;
  std::vector<std::string> fileErrorPaths;         // the path of each file error shown
  std::optional<std::size_t> hideFileErrorsAfter;  // ticks "show no more" at that many errors
  std::vector<std::string> summaryDetails;
  bool openSucceeds = true;
  std::function<void()> onMessage;   // called at every notice, to look at the state during a run
  std::function<void()> onProgress;  // called at every progress position, to act during a run
  std::function<void()> onEvents;    // called whenever the run lets the view answer its events

  int LayoutIndex() override { return layout; }
  bool IncludeSubfolders() override { return subfolders; }
  void SetProgressPosition(int p) override {
    position = std::min(p, maximum);
    positionsSet.push_back(p);
    log.push_back("position " + std::to_string(p));
    if (onProgress) {
      onProgress();
    }
  }
  void AnswerPendingEvents() override {
    if (onEvents) {
      onEvents();
    }
  }
  app::NoticeReply Notify(const app::Notice& notice) override {
    const bool fileError = !notice.optOut.empty();
    if (fileError) {
      fileErrorPaths.push_back(notice.file);
    } else if (!notice.details.empty()) {
      summaryDetails.push_back(notice.details);
    }
    Record(Recorded(notice, NoticeRecord::AsTheRunTellsIt));
    return ScriptedReply(notice, answers,
                         fileError && hideFileErrorsAfter.has_value() &&
                             fileErrorPaths.size() >= *hideFileErrorsAfter);
  }
  std::string CaminhoXML() override { return folder; }
  std::string CaminhoExcel() override { return report; }
  void SetCaminhoXML(const std::string& text) override { folder = text; }
  void SetCaminhoExcel(const std::string& text) override { report = text; }
  void PHabilitaCampos(bool enabled) override {
    fieldsEnabled = enabled;
    log.push_back(enabled ? "enable" : "disable");
  }
  void PLimpaCampos() override {
    report.clear();
    folder.clear();
    layout = 0;
    log.push_back("clear");
  }
  void SetProgressVisible(bool visible) override {
    progressVisible = visible;
    log.push_back(visible ? "show progress" : "hide progress");
  }
  void SetProgressMaximum(int m) override {
    maximum = m;
    log.push_back("maximum " + std::to_string(m));
  }
  bool OpenWithShell(const std::string& path) override {
    opened.push_back(path);
    log.push_back("open " + path);
    return openSucceeds;
  }
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& startFolder) override {
    folderStarts.push_back(startFolder);
    log.push_back("choose folder " + title);
    return TakeNext(folders);
  }
  std::optional<std::string> ChooseSaveFile(const app::SaveDialogOptions& options) override {
    saveOptions.push_back(options);
    log.push_back("choose save file");
    return TakeNext(saveFiles);
  }

 private:
  void Record(const std::string& message) {
    messages.push_back(message);
    log.push_back("message " + message);
    if (onMessage) {
      onMessage();
    }
  }
};

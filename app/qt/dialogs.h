#pragma once

#include <optional>

#include <QString>

#include "app/core/notice.h"

class QFileDialog;
class QWidget;

namespace app {

// Every modal box, file dialog and shell call of the main window, so that tests can answer them
// without a human.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The notice's box, modal over parent; returns what the user answered.
  virtual NoticeReply Notify(QWidget* parent, const Notice& notice) = 0;
  // A new folder-picking dialog opening in startFolder; the chosen folder, or nullopt when
  // cancelled.
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                              const QString& startFolder) = 0;
  // Shows the prepared save dialog modally; the chosen file, or nullopt when cancelled.
  virtual std::optional<QString> ChooseSaveFile(QFileDialog& dialog) = 0;
  // Opens the file with the desktop's associated program; false when none could open it.
  virtual bool OpenFile(const QString& path) = 0;
};

}  // namespace app

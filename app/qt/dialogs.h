#pragma once

#include <optional>

#include <QString>

#include "app/core/window_layout.h"
#include "invoice/message_box.h"

class QFileDialog;
class QWidget;

namespace app {

// Every modal box, file dialog and shell call of the main window, so that tests can answer them
// without a human.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box with caption and form; returns the answer (Ok for the OK-only forms).
  virtual invoice::BoxAnswer MessageBox(QWidget* parent, const QString& text,
                                        const QString& caption, invoice::BoxKind kind) = 0;
  // The simple message dialog: the text, one OK button, the program's title as caption.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The simple message dialog for a file that gave no row, with a check box to show no further
  // file errors in this run; true when the user ticked it.
  virtual bool ShowFileError(QWidget* parent, const QString& text) = 0;
  // An information box with caption and text whose details (one line per refused file) the user
  // may expand.
  virtual void ShowSummary(QWidget* parent, const QString& caption, const QString& text,
                           const QString& details) = 0;
  // The general error handler's box: the message with an error icon and OK.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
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

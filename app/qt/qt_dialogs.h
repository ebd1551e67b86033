#pragma once

#include "app/qt/dialogs.h"

namespace app {

// The real boxes and dialogs of the desktop.
class QtDialogs : public Dialogs {
 public:
  invoice::BoxAnswer MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                invoice::BoxKind kind) override;
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool ShowFileError(QWidget* parent, const QString& text) override;
  void ShowSummary(QWidget* parent, const QString& caption, const QString& text,
                   const QString& details) override;
  void ShowError(QWidget* parent, const QString& message) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;
  std::optional<QString> ChooseSaveFile(QFileDialog& dialog) override;
  bool OpenFile(const QString& path) override;
};

}  // namespace app

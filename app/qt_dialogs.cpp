#include "app/qt_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "invoice/processing_view.h"

namespace app {
int QtDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption, int flags) {
  switch (flags) {
    case invoice::kQuestionYesNo:
      return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
                     QMessageBox::Yes
                 ? invoice::kAnswerYes
                 : invoice::kAnswerNo;
    case invoice::kWarningOk:
      QMessageBox::warning(parent, caption, text);
      return invoice::kAnswerOk;
    default:
      QMessageBox::information(parent, caption, text);
      return invoice::kAnswerOk;
  }
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, kProgramTitle, message);
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent, const QString& title) {
  QFileDialog dialog(parent, title);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::ChooseSaveFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().constFirst();
}

void QtDialogs::OpenFile(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace app

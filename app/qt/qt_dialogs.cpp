#include "app/qt/qt_dialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace app {
invoice::BoxAnswer QtDialogs::MessageBox(QWidget* parent, const QString& text,
                                         const QString& caption, invoice::BoxKind kind) {
  switch (kind) {
    case invoice::BoxKind::QuestionYesNo:
      return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
                     QMessageBox::Yes
                 ? invoice::BoxAnswer::Yes
                 : invoice::BoxAnswer::No;
    case invoice::BoxKind::WarningOk:
      QMessageBox::warning(parent, caption, text);
      return invoice::BoxAnswer::Ok;
    case invoice::BoxKind::InformationOk:
      break;
  }
  QMessageBox::information(parent, caption, text);
  return invoice::BoxAnswer::Ok;
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, parent);
  box.exec();
}

bool QtDialogs::ShowFileError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, parent);
  // Owned by the box from here on.
  auto* hideLater = new QCheckBox("Não mostrar mais erros de arquivos nesta extração");
  box.setCheckBox(hideLater);
  box.exec();
  return hideLater->isChecked();
}

void QtDialogs::ShowSummary(QWidget* parent, const QString& caption, const QString& text,
                            const QString& details) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
  if (!details.isEmpty()) {
    box.setDetailedText(details);
  }
  box.exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, kProgramTitle, message);
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent, const QString& title,
                                               const QString& startFolder) {
  QFileDialog dialog(parent, title, startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // The toolkit's own dialog reads in the program's language; a desktop's would follow the system.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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

bool QtDialogs::OpenFile(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace app

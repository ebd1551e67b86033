#include "app/qt/qt_dialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace app {
namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

QMessageBox::Icon Icon(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Information:
      return QMessageBox::Information;
    case NoticeKind::Warning:
      return QMessageBox::Warning;
    case NoticeKind::Question:
      return QMessageBox::Question;
    case NoticeKind::Error:
      return QMessageBox::Critical;
    case NoticeKind::Plain:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

NoticeReply QtDialogs::Notify(QWidget* parent, const Notice& notice) {
  const bool yesNo = notice.buttons == NoticeButtons::YesNo;
  QMessageBox box(Icon(notice.kind), ToQt(notice.caption), ToQt(BoxText(notice)),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  if (!notice.details.empty()) {
    box.setDetailedText(ToQt(notice.details));
  }
  QCheckBox* optOut = nullptr;
  if (!notice.optOut.empty()) {
    // Owned by the box from here on.
    optOut = new QCheckBox(ToQt(notice.optOut));
    box.setCheckBox(optOut);
  }
  const int answer = box.exec();
  NoticeReply reply;
  if (yesNo) {
    reply.button = answer == QMessageBox::Yes ? NoticeButton::Yes : NoticeButton::No;
  }
  reply.optedOut = optOut != nullptr && optOut->isChecked();
  return reply;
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

#pragma once

#include "app/qt/dialogs.h"

namespace app {

// The real boxes and dialogs of the desktop.
class QtDialogs : public Dialogs {
 public:
  // A message box with the notice's icon, caption, text and buttons, its details behind the
  // box's own button and its check box below the text.
  NoticeReply Notify(QWidget* parent, const Notice& notice) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;
  std::optional<QString> ChooseSaveFile(QFileDialog& dialog) override;
  bool OpenFile(const QString& path) override;
};

}  // namespace app

#include <memory>

#include <QApplication>

#include "app/core/local_time.h"
#include "app/core/system_number_settings.h"
#include "app/qt/FrmPrincipalView.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/toolkit_translations.h"
#include "sheet/server/memory_server.h"

int main(int argc, char* argv[]) {
  app::SettleLocalTimeZone();
  QApplication application(argc, argv);
  QApplication::setApplicationName("extrair-xml");
  // Without the translations the standard buttons and dialogs stay in English; the program works.
  app::LoadToolkitTranslations(application);
  const sheet::NumberSettings settings = app::SystemNumberSettings();
  TFPrincipal FPrincipal(std::make_unique<app::QtDialogs>(), sheet::MemoryServerFactory(settings));
  FPrincipal.show();
  return QApplication::exec();
}
